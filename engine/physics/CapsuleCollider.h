#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along a local axis (0 = X, 1 = Y, 2 = Z); `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.f, int axis = 1)
        : radius_(radius), height_(height), axis_(axis) {}
    float radius() const { return radius_; }
    float height() const { return height_; }
    int axis() const { return axis_; }
    void setDimensions(float radius, float height, int axis = 1);
    std::unique_ptr<btCollisionShape> createShape() const override;

private:
    float radius_;
    float height_;
    int axis_;
};

}  // namespace engine
