#include "platform/vehicle/CarController.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace platform {

void CarController::setSpeed(float kmh) {
    speed_ = kmh;
    measured_ = false;
}

void CarController::onFixedUpdate() {
    if (!measured_) return;
    if (auto* body = object()->getComponent<engine::RigidBody>())
        speed_ = glm::length(body->velocity()) * 3.6f;
}

}  // namespace platform
