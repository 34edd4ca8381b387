#pragma once

namespace platform {

/// Process-wide settings of the vehicle package: which steering input drives the car.
struct VehicleSettings {
    bool useAccelerometerForSteering = false;
    bool useSteeringWheelForSteering = false;

    static VehicleSettings& instance();
};

}  // namespace platform
