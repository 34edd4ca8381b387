/*
 * Keeps a body's settings and velocities in fields and passes them to a Bullet body while one
 * exists. Enabling registers with the current world and then pushes the stored velocities;
 * disabling reads them back before removal, so motion survives the gap. While a Bullet body exists
 * the velocity getters read it, and the fields may lag behind; without one they return the fields.
 * Angular velocity is held in degrees and converted to radians for Bullet.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace physics_detail;

RigidBody::RigidBody(float mass, bool kinematic) : mass_(mass), kinematic_(kinematic) {}

RigidBody::~RigidBody() {
    if (physics_.world) physics_.world->removeBody(*this);
}

void RigidBody::setMass(float mass) {
    mass_ = mass;
    applySettings();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    // Read before the rebuild, so the field holds the speed the body had under the old mode.
    velocity_ = velocity();
    kinematic_ = kinematic;
    applySettings();
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    applySettings();
}

void RigidBody::setDamping(float linear, float angular) {
    linearDamping_ = linear;
    angularDamping_ = angular;
    if (physics_.body) physics_.body->setDamping(linear, angular);
}

void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (physics_.body) physics_.body->setAngularFactor(freeze ? 0.f : 1.f);
}

// Without a world the fields just keep the new values. With one, a Bullet body must exist after
// the rebuild, because the rotation freeze is applied straight to it.
void RigidBody::applySettings() {
    if (!physics_.world) return;
    physics_.world->rebuildBody(*this);
    physics_.body->setAngularFactor(freezeRotation_ ? 0.f : 1.f);
}

Vec3 RigidBody::velocity() const {
    return physics_.body ? fromBt(physics_.body->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const Vec3& v) {
    velocity_ = v;
    if (!physics_.body) return;
    physics_.body->setLinearVelocity(toBt(v));
    physics_.body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return physics_.body ? fromBt(physics_.body->getAngularVelocity()) * math::kRad2Deg
                         : angularVelocity_;
}

void RigidBody::setAngularVelocity(const Vec3& degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (!physics_.body) return;
    physics_.body->setAngularVelocity(toBt(degreesPerSecond * math::kDeg2Rad));
    physics_.body->activate(true);
}

void RigidBody::addForce(const Vec3& force, ForceMode mode) {
    if (!physics_.body || kinematic_) return;
    btRigidBody& b = *physics_.body;
    // Bullet divides by mass, so the mass-independent modes multiply by it first: at mass 2, a
    // velocity change of 3 becomes an impulse of 6, and 6 / 2 gives 3 again.
    const float m = std::max(mass_, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(toBt(force * m));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(toBt(force * m));
            break;
    }
    // Bullet does not move a sleeping body, so without this the push would show no effect.
    b.activate(true);
}

void RigidBody::wakeUp() {
    if (physics_.body) physics_.body->activate(true);
}

bool RigidBody::sleeping() const {
    return physics_.body && !physics_.body->isActive();
}

void RigidBody::onEnable() {
    PhysicsWorld& world = PhysicsWorld::current();
    world.addBody(*this);
    if (!physics_.body) return;
    physics_.body->setLinearVelocity(toBt(velocity_));
    physics_.body->setAngularVelocity(toBt(angularVelocity_ * math::kDeg2Rad));
    physics_.body->setAngularFactor(freezeRotation_ ? 0.f : 1.f);
}

void RigidBody::onDisable() {
    if (!physics_.world) return;
    // Keep the motion for a later enable.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    physics_.world->removeBody(*this);
}

}  // namespace engine
