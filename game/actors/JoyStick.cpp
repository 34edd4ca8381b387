/*
 * Converts a pointer position on the background into a deflection shared through a static member,
 * which JetSki reads for steering. Press and drag take the same path; release zeroes both value
 * and knob.
 */
#include "game/actors/JoyStick.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

engine::Vec2 JoyStick::inputVector{0.f, 0.f};

namespace {
engine::UiRect* RectOf(const engine::Ref<engine::Image>& image) {
    engine::Image* i = image.get();
    return i ? i->getComponent<engine::UiRect>() : nullptr;
}
}  // namespace

void JoyStick::onCreate() {
    bgIMG = getComponent<engine::Image>();
    engine::SceneObject* o = object();
    if (o->childCount() > 0) stickIMG = o->child(0)->getComponent<engine::Image>();
}

void JoyStick::onPointerDown(const engine::PointerEvent& event) {
    onPointerDrag(event);
}

void JoyStick::onPointerDrag(const engine::PointerEvent& event) {
    engine::UiRect* background = RectOf(bgIMG);
    if (!background) return;
    auto local = background->screenToLocal(event.position);
    if (!local) return;
    const engine::Vec2 size = background->size();
    if (size.x <= 0.f || size.y <= 0.f) return;
    // Maps 0..size to -1..1: at x = 150 on a width of 200, 0.75 - 0.5 = 0.25, doubled to 0.5
    // below.
    engine::Vec2 v{local->x / size.x - 0.5f, local->y / size.y - 0.5f};
    v *= 2.f;
    // Only positions outside the unit circle are shortened, so small deflections keep their
    // length.
    if (glm::length(v) > 1.f) v = glm::normalize(v);
    inputVector = v;
    // The knob travels up to 1/2.5 of the size, 80 units on a width of 200.
    if (engine::UiRect* knob = RectOf(stickIMG))
        knob->anchoredPosition = {v.x * size.x / 2.5f, v.y * size.y / 2.5f};
}

void JoyStick::onPointerUp(const engine::PointerEvent& /*event*/) {
    inputVector = {0.f, 0.f};
    if (engine::UiRect* knob = RectOf(stickIMG)) knob->anchoredPosition = {0.f, 0.f};
}
