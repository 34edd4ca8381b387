/*
 * Builds a Bullet capsule along the chosen local axis, taking the caps off the total height.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

namespace engine {

void CapsuleCollider::setDimensions(float radius, float height, int axis) {
    radius_ = radius;
    height_ = height;
    axis_ = axis;
    refresh();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape() const {
    // Bullet's height is the straight part between the caps.
    const float straight = std::max(height_ - 2.f * radius_, 0.f);
    // Radius 0.5 and height 2 leave a straight part of 1; a height under twice the radius leaves a
    // sphere.
    switch (axis_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius_, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius_, straight);
        // Anything but 0 or 2 means Y.
        default:
            return std::make_unique<btCapsuleShape>(radius_, straight);
    }
}

}  // namespace engine
