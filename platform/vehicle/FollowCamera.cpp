#include "platform/vehicle/FollowCamera.h"

namespace platform {

void FollowCamera::onLateUpdate() {
    engine::SceneObject* car = playerCar.get();
    if (!car) return;
    const engine::Vec3 target = car->position();
    engine::Vec3 back = car->forward();
    back.y = 0.f;
    if (glm::length(back) < 1e-4f) back = engine::Vec3(0.f, 0.f, 1.f);
    back = glm::normalize(back);
    object()->setPosition(target - back * distance + engine::Vec3(0.f, height, 0.f));
    object()->lookAt(target);
}

}  // namespace platform
