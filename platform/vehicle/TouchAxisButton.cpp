#include "platform/vehicle/TouchAxisButton.h"

#include "engine/core/Engine.h"

namespace platform {

void TouchAxisButton::onPointerDown(const engine::PointerEvent&) {
    pressed_ = true;
    engine::input().setAxis(axis, value);
}

void TouchAxisButton::onPointerUp(const engine::PointerEvent&) {
    Release();
}

void TouchAxisButton::onDisable() {
    // A button hidden under a finger (the steering mode changed) must not keep its axis.
    Release();
}

void TouchAxisButton::Release() {
    if (!pressed_) return;
    pressed_ = false;
    for (TouchAxisButton* other : engine::engine().findAll<TouchAxisButton>())
        if (other != this && other->pressed_ && other->axis == axis) {
            engine::input().setAxis(axis, other->value);
            return;
        }
    engine::input().setAxis(axis, 0.f);
}

}  // namespace platform
