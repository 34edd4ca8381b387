/*
 * Builds a Bullet sphere from the stored radius; a new radius is stored before refresh() runs.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    refresh();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape() const {
    return std::make_unique<btSphereShape>(radius_);
}

}  // namespace engine
