#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "platform/vehicle/RaycastVehicle.h"

#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
class RigidBody;
}  // namespace engine

namespace platform {

/// One wheel of a car: where its suspension is attached on the chassis, whether it steers
/// (front) or drives, and the drawn wheel that follows it.
struct CarWheel {
    engine::Vec3 connection{0.f};
    bool front = false;
    engine::Ref<engine::SceneObject> model;
};

/// The vehicle package's car controller. With wheels it drives a raycast vehicle on the
/// rigid body of its object: throttle and brake from "Vertical", steering from the live
/// steering mode (VehicleSettings), handbrake on Space. Without wheels it only measures the
/// speed of its body. The enable switch is the component's own: a disabled car gets no
/// throttle and rolls to a stop.
class CarController : public engine::Behaviour {
public:
    // Handling, set per vehicle.
    std::vector<CarWheel> wheels;
    WheelSetup wheelSetup;
    /// Driving force at full throttle, newtons over the driven wheels.
    float motorForce = 6000.f;
    float topSpeed = 160.f;        // km/h
    float reverseSpeed = 30.f;     // km/h
    float brakeForce = 150.f;      // per wheel
    float handbrakeForce = 300.f;  // rear wheels
    /// Brake that slows a coasting car (rolling resistance and engine braking).
    float rollingBrake = 8.f;
    bool frontWheelDrive = false;
    float maxSteerAngle = 35.f;       // degrees, at a standstill
    float highSpeedSteerAngle = 8.f;  // degrees, at top speed
    /// Steering input per second from digital buttons and keys (0 to full in 1/rate s).
    float steerSpeed = 5.f;
    /// Desktop stand-in for tilting the device: tilt per second while a steering key is held.
    float tiltSpeed = 2.5f;
    /// Spring rate of the anti-roll bars, newtons per metre of travel difference per axle.
    float antiRoll = 8000.f;

    // Sound.
    /// A looping engine note; its pitch follows the speed (idle at 0.6, 2 at top speed).
    engine::Ref<engine::AudioSource> engineSound;
    /// Played on the car's own audio source when it hits anything but the terrain.
    engine::AudioClipPtr crashSound;

    /// Current speed in km/h (never negative).
    float speed() const;
    /// Signed speed along the car's forward axis in km/h.
    float forwardSpeed() const;
    /// Holds the speed at this value (tests and scripted scenes); stops measuring.
    void setSpeed(float kmh);
    /// Goes back to measuring the speed from the rigid body.
    void measureSpeed() { measured_ = true; }

    /// Steering input -1 (full left) .. +1 (full right) after the steering mode.
    float steerInput() const { return steer_; }
    /// Front wheel angle in degrees (+ right).
    float steerAngle() const { return steerAngle_; }
    /// Steering limit at a speed (km/h): falls from maxSteerAngle toward highSpeedSteerAngle.
    float steerLimit(float kmh) const;
    float throttle() const { return throttle_; }
    bool hasVehicle() const { return vehicle_ != nullptr; }
    RaycastVehicle* vehicle() { return vehicle_.get(); }

    void onStart() override;
    void onFixedUpdate() override;
    void onLateUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    void onCollisionBegin(const engine::Collision& collision) override;

private:
    void CheckHandling();
    bool EnsureVehicle();
    void ReleaseVehicle();
    void ReadSteering(float dt);
    void HoldOnSlope();
    void ApplyAntiRoll();
    void PlaceWheelModels();

    float speed_ = 0.f;
    bool measured_ = true;
    float steer_ = 0.f;
    float steerAngle_ = 0.f;
    float throttle_ = 0.f;
    float tilt_ = 0.f;  // desktop tilt stand-in
    engine::Ref<engine::RigidBody> body_;
    std::unique_ptr<RaycastVehicle> vehicle_;
};

}  // namespace platform
