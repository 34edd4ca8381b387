/*
 * Creates a Bullet constraint once both bodies are in the same physics world. Each fixed update
 * tries again until that succeeds, so the bodies may arrive in either order, and a released joint
 * can take hold again.
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using namespace physics_detail;

Joint::Joint() = default;

Joint::~Joint() {
    release();
}

void Joint::onFixedUpdate() {
    if (constraint_) return;
    RigidBody* own = object()->getComponent<RigidBody>();
    RigidBody* other = connectedBody.get();
    if (!own || !other || own == other) return;
    btRigidBody* a = own->physicsState().body.get();
    btRigidBody* b = other->physicsState().body.get();
    PhysicsWorld* world = own->physicsState().world;
    if (!a || !b || !world || world != other->physicsState().world) return;
    // Both frames meet at the anchor as the bodies stand now.
    btTransform frameA;
    frameA.setIdentity();
    // Bullet's body transform carries no scale, so it is applied here: an anchor at y 0.5 under
    // scale 2 becomes 1.
    frameA.setOrigin(toBt(anchor * object()->lossyScale()));
    // Read from the right: anchor in a, out to world, into b. The cone-twist angles therefore
    // count from the pose at this moment.
    const btTransform frameB = b->getWorldTransform().inverse() * a->getWorldTransform() * frameA;
    if (kind == Kind::Hinge) {
        // Takes the axis out to world space and back into the other object's.
        const Vec3 axisB = math::inverse(other->object()->rotation()) *
                           (object()->rotation() * glm::normalize(axis));
        auto hinge = std::make_unique<btHingeConstraint>(
            *a, *b, frameA.getOrigin(), frameB.getOrigin(), toBt(axis), toBt(axisB));
        hinge->setLimit(lowerLimit * math::kDeg2Rad, upperLimit * math::kDeg2Rad);
        constraint_ = std::move(hinge);
    } else {
        auto cone = std::make_unique<btConeTwistConstraint>(*a, *b, frameA, frameB);
        // Equal swing spans make a round cone; 45 degrees becomes about 0.785 radians.
        cone->setLimit(swingLimit * math::kDeg2Rad, swingLimit * math::kDeg2Rad,
                       twistLimit * math::kDeg2Rad);
        constraint_ = std::move(cone);
    }
    constraint_->setUserConstraintPtr(this);
    world_ = world;
    // The joined parts of one figure overlap at their joints; they must not push apart.
    world_->bullet().addConstraint(constraint_.get(), true);
}

void Joint::onDisable() {
    release();
}

void Joint::release() {
    if (!constraint_) return;
    // Bullet's world holds a raw pointer, so the constraint must leave it before being destroyed.
    if (world_) world_->bullet().removeConstraint(constraint_.get());
    constraint_.reset();
    world_ = nullptr;
}

}  // namespace engine
