/*
 * Halves the full size into the half extents Bullet takes; setSize stores the new size before
 * refresh rebuilds.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    refresh();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape() const {
    return std::make_unique<btBoxShape>(btVector3(size_.x, size_.y, size_.z) * 0.5f);
}

}  // namespace engine
