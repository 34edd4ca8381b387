#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of the given full size, centred on the collider's centre.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(const Vec3& size = Vec3(1.f)) : size_(size) {}
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);
    std::unique_ptr<btCollisionShape> createShape() const override;

private:
    Vec3 size_;
};

}  // namespace engine
