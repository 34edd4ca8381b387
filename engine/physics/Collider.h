#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;

/// Base of every collider. A collider on an object (or below an object) with an enabled rigid
/// body moves with that body; otherwise it is static. It joins the physics world while enabled
/// and active, and leaves it (ending its contacts) when disabled, deactivated or destroyed.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in the object's local space.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    /// The rigid body that moves this collider, or null for a static one.
    RigidBody* attachedBody() const { return physics_.body; }
    bool inWorld() const { return physics_.world != nullptr; }

    void onEnable() override;
    void onDisable() override;

    /// The shape at unit scale, centred on the collider's origin.
    virtual std::unique_ptr<btCollisionShape> createShape() const = 0;

    // World bookkeeping; not for game code.
    struct PhysicsState {
        PhysicsWorld* world = nullptr;
        RigidBody* body = nullptr;
        std::unique_ptr<btCollisionShape> shape;
        /// Own collision object when not a child of a body's compound shape.
        std::unique_ptr<btCollisionObject> object;
        /// Registration serial: orders events and tells a re-registered collider apart.
        std::uint32_t id = 0;
        std::int32_t listIndex = -1;
        std::uint8_t motion = 0;
        /// Keys of the contact pairs it is in; ended ones linger until `livePairs` says they
        /// are the majority.
        std::vector<std::uint64_t> pairKeys;
        std::uint32_t livePairs = 0;
        Vec3 lastPosition{0.f};
        Quat lastRotation{1.f, 0.f, 0.f, 0.f};
        Vec3 lastScale{1.f};
    };
    PhysicsState& physicsState() { return physics_; }

protected:
    /// Rebuilds the collider in the world after a shape parameter changed.
    void refresh();

private:
    bool trigger_ = false;
    Vec3 center_{0.f};
    PhysicsState physics_;
};

}  // namespace engine
