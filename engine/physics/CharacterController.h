#pragma once

#include <memory>

#include "engine/physics/Collider.h"

class btKinematicCharacterController;

namespace engine {

/// A walker: an upright capsule that moves by a requested velocity, falls under gravity,
/// climbs small steps and slides along obstacles instead of being pushed by the solver.
class CharacterController : public Collider {
public:
    explicit CharacterController(float radius = 0.5f, float height = 2.f, float stepHeight = 0.35f);
    ~CharacterController() override;

    float radius() const { return radius_; }
    float height() const { return height_; }
    float stepHeight() const { return stepHeight_; }
    /// Horizontal (and any other) movement in units per second, kept until changed.
    void setVelocity(const Vec3& velocity) { velocity_ = velocity; }
    const Vec3& velocity() const { return velocity_; }
    /// Vertical take-off speed; only while grounded.
    void jump(float speed);
    bool isGrounded() const;

    std::unique_ptr<btCollisionShape> createShape() const override;

    // World bookkeeping.
    btKinematicCharacterController* controller() { return controller_.get(); }
    void setController(std::unique_ptr<btKinematicCharacterController> c);

private:
    float radius_;
    float height_;
    float stepHeight_;
    Vec3 velocity_{0.f};
    std::unique_ptr<btKinematicCharacterController> controller_;
};

}  // namespace engine
