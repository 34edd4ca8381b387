/*
 * A collider defined by one radius, 0.5 by default, from which createShape() makes a shape the
 * caller owns.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f) : radius_(radius) {}
    float radius() const { return radius_; }
    void setRadius(float radius);
    std::unique_ptr<btCollisionShape> createShape() const override;

private:
    float radius_;
};

}  // namespace engine
