#pragma once

namespace platform {

/// Process-wide settings of the vehicle package: which steering input drives the car.
/// Both flags off: arrow buttons and keys; the steering-wheel flag: the on-screen wheel;
/// the accelerometer flag: device tilt.
struct VehicleSettings {
    bool useAccelerometerForSteering = false;
    bool useSteeringWheelForSteering = false;

    static VehicleSettings& instance();

    // Input axes of the on-screen controls and the device, beside the keys' "Horizontal"
    // and "Vertical".
    static constexpr const char* kTouchSteerAxis = "Touch Horizontal";
    static constexpr const char* kTouchPedalAxis = "Touch Vertical";
    static constexpr const char* kSteeringWheelAxis = "Steering Wheel";
    static constexpr const char* kTiltAxis = "Tilt";
    static constexpr const char* kHandbrakeAxis = "Handbrake";
};

}  // namespace platform
