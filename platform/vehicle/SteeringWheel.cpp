/*
 * Turns pointer drags into a clamped wheel angle and publishes it both as an input axis and as the
 * rotation of the element. A press only records where the pointer is; each drag adds the change
 * since the last event, and updates bring the angle back to zero once the pointer is up.
 */
#include "platform/vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiRect.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

float SteeringWheel::PointerAngle(const engine::Vec2& screen) const {
    engine::Vec3 centre = object()->position();
    if (auto* rect = getComponent<engine::UiRect>()) centre = rect->worldPosition();
    return std::atan2(screen.y - centre.y, screen.x - centre.x) * engine::math::kRad2Deg;
}

void SteeringWheel::onPointerDown(const engine::PointerEvent& event) {
    held_ = true;
    lastPointer_ = PointerAngle(event.position);
}

void SteeringWheel::onPointerDrag(const engine::PointerEvent& event) {
    if (!held_) return;
    const float now = PointerAngle(event.position);
    // Counter-clockwise on screen is a turn to the left.
    angle_ -= engine::math::deltaAngle(lastPointer_, now);
    // Clamping the stored angle makes turning back from the stop act at once: from 180, ten
    // degrees back gives 170 however far the pointer overshot.
    angle_ = std::clamp(angle_, -maxAngle, maxAngle);
    lastPointer_ = now;
    Apply();
}

void SteeringWheel::onPointerUp(const engine::PointerEvent&) {
    held_ = false;
}

void SteeringWheel::onUpdate() {
    if (held_ || angle_ == 0.f) return;
    angle_ = engine::math::moveTowards(angle_, 0.f, returnSpeed * engine::time().deltaTime());
    Apply();
}

void SteeringWheel::onDisable() {
    held_ = false;
    angle_ = 0.f;
    // Publishes the zero now; onUpdate skips Apply at angle zero, so the axis would keep its last
    // steering value.
    Apply();
}

void SteeringWheel::Apply() {
    engine::input().setAxis(VehicleSettings::kSteeringWheelAxis,
                            maxAngle > 0.f ? angle_ / maxAngle : 0.f);
    // Positive z turns a UI element counter-clockwise.
    object()->setLocalEulerAngles({0.f, 0.f, -angle_});
}

}  // namespace platform
