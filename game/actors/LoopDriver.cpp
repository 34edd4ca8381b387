#include "game/actors/LoopDriver.h"

#include <cmath>

#include "engine/core/Engine.h"

void LoopDriver::onStart() {
    place();
}

void LoopDriver::onFixedUpdate() {
    if (radius <= 0.f) return;  // no circle to drive on
    angle = std::fmod(angle + glm::degrees(speed * engine::time().deltaTime() / radius), 360.f);
    place();
}

void LoopDriver::place() {
    const float a = glm::radians(angle);
    object()->setPosition(centre + engine::Vec3(std::sin(a), 0.f, std::cos(a)) * radius);
    // The tangent of the circle: 90 degrees on from the radius, against it when reversing.
    object()->setEulerAngles({0.f, angle + (speed >= 0.f ? 90.f : -90.f), 0.f});
}
