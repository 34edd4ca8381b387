/*
 * Keeps a collider's place in the physics world in step with its component state. Enabling adds
 * it, disabling or destroying removes it, and a changed parameter takes it out and puts it back.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (physics_.world) physics_.world->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    refresh();
}

void Collider::setCenter(const Vec3& center) {
    center_ = center;
    refresh();
}

void Collider::onEnable() {
    PhysicsWorld::current().addCollider(*this);
}

void Collider::onDisable() {
    if (physics_.world) physics_.world->removeCollider(*this);
}

void Collider::refresh() {
    // Copied first, so adding it back does not depend on what removal leaves in physics_.
    PhysicsWorld* world = physics_.world;
    if (!world) return;
    world->removeCollider(*this);
    if (isActiveAndEnabled()) world->addCollider(*this);
}

}  // namespace engine
