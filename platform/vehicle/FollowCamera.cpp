/*
 * Eases the camera toward a point behind and above the car, using unscaled time so that slow
 * motion does not slow it.
 */
#include "platform/vehicle/FollowCamera.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"

namespace platform {

void FollowCamera::onLateUpdate() {
    engine::SceneObject* car = playerCar.get();
    if (!car) {
        // Makes the camera jump to the next car instead of gliding over.
        placed_ = false;
        return;
    }
    const engine::Vec3 target = car->position();
    engine::Vec3 back = car->forward();
    back.y = 0.f;
    // A car pointing straight up or down has no level heading, so the last one is kept.
    if (glm::length(back) < 1e-4f) back = back_;
    back = glm::normalize(back);
    const engine::Vec3 wanted = target - back * distance + engine::Vec3(0.f, height, 0.f);
    const float dt = engine::time().unscaledDeltaTime();
    if (!placed_ || damping <= 0.f || glm::length(object()->position() - wanted) > snapDistance) {
        object()->setPosition(wanted);
        placed_ = true;
    } else {
        // Frame-rate independent easing: the same share of the gap closes per second.
        const float t = 1.f - std::exp(-damping * dt);
        object()->setPosition(engine::math::lerp(object()->position(), wanted, t));
    }
    back_ = back;
    object()->lookAt(target + engine::Vec3(0.f, 1.f, 0.f) * (height * 0.2f));
}

}  // namespace platform
