/*
 * Holds a walker's dimensions and the Bullet controller handed over through setController. Without
 * a controller, jumps are ignored and the walker counts as not grounded.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>

#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

CharacterController::CharacterController(float radius, float height, float stepHeight)
    : radius_(radius), height_(height), stepHeight_(stepHeight) {}

// The base destructor also leaves the world, but it runs after controller_ has been destroyed.
CharacterController::~CharacterController() {
    // Leave while this is still a walker, so the world also drops the controller.
    if (physicsState().world) physicsState().world->removeCollider(*this);
}

void CharacterController::jump(float speed) {
    // A call in the air is dropped, not queued, so a jump asked for just before landing is lost.
    if (!controller_ || !controller_->onGround()) return;
    controller_->setJumpSpeed(speed);
    controller_->jump();
}

bool CharacterController::isGrounded() const {
    return controller_ && controller_->onGround();
}

std::unique_ptr<btCollisionShape> CharacterController::createShape() const {
    return std::make_unique<btCapsuleShape>(radius_, std::max(height_ - 2.f * radius_, 0.f));
}

void CharacterController::setController(std::unique_ptr<btKinematicCharacterController> c) {
    controller_ = std::move(c);
}

}  // namespace engine
