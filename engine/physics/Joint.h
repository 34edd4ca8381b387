#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class btTypedConstraint;

namespace engine {

class RigidBody;
class PhysicsWorld;

/// Joins the rigid body on its object to `connectedBody` at `anchor` (a point in this
/// object's space): a cone-twist joint (a shoulder, a hip) or a hinge about `axis` (a knee).
/// The joint takes hold in the first physics step in which both bodies are in the world and
/// lets go when either leaves it.
class Joint : public Component {
public:
    enum class Kind { ConeTwist, Hinge };

    Kind kind = Kind::ConeTwist;
    Ref<RigidBody> connectedBody;
    Vec3 anchor{0.f};
    /// Hinge axis in this object's space.
    Vec3 axis{1.f, 0.f, 0.f};
    /// Cone-twist: swing half-angle and twist half-angle; hinge: lower and upper angle.
    float swingLimit = 45.f;
    float twistLimit = 20.f;
    float lowerLimit = -90.f;
    float upperLimit = 0.f;

    Joint();
    ~Joint() override;
    bool holding() const { return constraint_ != nullptr; }

    void onFixedUpdate() override;
    void onDisable() override;

    // World bookkeeping: a body leaving the world releases the joints on it.
    void release();

private:
    std::unique_ptr<btTypedConstraint> constraint_;
    PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
