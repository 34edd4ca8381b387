#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Makes the colliders on its object and below it move: dynamic (the solver moves the object)
/// or kinematic (the object's transform moves the body, which pushes dynamic ones).
class RigidBody : public Component {
public:
    explicit RigidBody(float mass = 1.f, bool kinematic = false);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float mass);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);
    float linearDamping() const { return linearDamping_; }
    float angularDamping() const { return angularDamping_; }
    void setDamping(float linear, float angular);
    /// Keeps the body upright (no rotation from contacts).
    void setFreezeRotation(bool freeze);

    /// World-space velocity in units per second.
    Vec3 velocity() const;
    void setVelocity(const Vec3& velocity);
    /// World-space angular velocity in degrees per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& degreesPerSecond);
    /// Applies in the next physics step (forces and accelerations last that one step).
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    /// Wakes a body the solver put to sleep.
    void wakeUp();
    bool sleeping() const;

    void onEnable() override;
    void onDisable() override;

    // World bookkeeping; not for game code.
    struct PhysicsState {
        PhysicsWorld* world = nullptr;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btCompoundShape> compound;
        std::unique_ptr<btCollisionShape> empty;
        std::vector<Collider*> colliders;
        /// Triggers below it that follow it with collision objects of their own.
        std::vector<Collider*> riders;
        std::uint32_t id = 0;
        std::int32_t listIndex = -1;
        /// Velocity before the step, for the relative velocity of a first contact.
        Vec3 stepVelocity{0.f};
        Vec3 lastPosition{0.f};
        Quat lastRotation{1.f, 0.f, 0.f, 0.f};
    };
    PhysicsState& physicsState() { return physics_; }

private:
    void applySettings();

    float mass_ = 1.f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float linearDamping_ = 0.f;
    float angularDamping_ = 0.05f;
    Vec3 velocity_{0.f};
    Vec3 angularVelocity_{0.f};
    PhysicsState physics_;
};

}  // namespace engine
