#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class btRaycastVehicle;
class btRigidBody;
class btDiscreteDynamicsWorld;

namespace platform {

/// Suspension and tyre settings shared by the four wheels of a vehicle.
struct WheelSetup {
    float radius = 0.35f;
    float restLength = 0.35f;
    /// Spring rate per unit of chassis mass (an acceleration per metre of compression).
    float stiffness = 30.f;
    float dampingCompression = 3.f;
    float dampingRelaxation = 4.5f;
    /// Tyre grip: how much sideways and driving impulse a wheel takes before it slips.
    float grip = 2.f;
    /// 0 keeps the side force at the axle height, which resists rolling; 1 applies it at
    /// the contact point.
    float rollInfluence = 0.1f;
};

/// One wheel as the chassis sees it: local suspension travel, steering and spin.
struct WheelPose {
    engine::Vec3 center{0.f};  // chassis space
    float steerDegrees = 0.f;
    float spinDegrees = 0.f;
    bool inContact = false;
};

/// A Bullet raycast vehicle on a chassis body of the engine's physics world. Before each
/// update the action asks its guard whether the chassis is still alive and in the world, so a
/// body removed behind the vehicle's back is never touched.
class RaycastVehicle {
public:
    RaycastVehicle(btDiscreteDynamicsWorld& world, btRigidBody& chassis);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    /// Attaches a wheel at `connection` (chassis space); the suspension points down.
    int addWheel(const engine::Vec3& connection, bool front, const WheelSetup& setup,
                 float maxSuspensionForce);
    int wheelCount() const;

    void setEngineForce(int wheel, float force);
    void setBrake(int wheel, float brake);
    void setSteering(int wheel, float degrees);
    /// Signed speed along the chassis forward axis, km/h.
    float speedKmh() const;
    WheelPose wheelPose(int wheel) const;
    /// Suspension compression of a wheel in metres (0 when off the ground).
    float compression(int wheel) const;
    btRigidBody& chassis() { return chassis_; }
    void setGuard(std::function<bool()> guard) { guard_ = std::move(guard); }
    btDiscreteDynamicsWorld& world() { return world_; }
    /// The world is gone: the destructor must not touch it.
    void abandon() { abandoned_ = true; }

private:
    class Raycaster;
    class Action;
    btDiscreteDynamicsWorld& world_;
    btRigidBody& chassis_;
    std::unique_ptr<Raycaster> raycaster_;
    std::unique_ptr<btRaycastVehicle> vehicle_;
    std::unique_ptr<Action> action_;
    std::function<bool()> guard_;
    bool abandoned_ = false;
};

}  // namespace platform
