/*
 * Draws a radar by moving UI rectangles every frame. The player is handled first, because that
 * pass turns and shifts the map that the targets are then measured on. Each target is placed on
 * the map through one shared dummy icon; the dummy's screen position is converted into the
 * window's space, limited to the window's shape and given to the target's own icon. A missing
 * reference ends the step that needs it.
 */
#include "game/minimap/MiniMapGTA.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Mask.h"

namespace {

float Heading(const engine::SceneObject& o) {
    return o.eulerAngles().y;
}

float ClampHalf(float v) {
    if (v < -0.5f) return -0.5f;
    if (v > 0.5f) return 0.5f;
    return v;
}

void SetMask(engine::UiRect* rect, bool on) {
    if (!rect) return;
    if (auto* mask = rect->getComponent<engine::Mask>()) mask->setEnabled(on);
}

}  // namespace

void MiniMapGTA::onCreate() {
    mainCamera = engine::engine().mainCamera();
    miniMapRect = getComponent<engine::UiRect>();
}

void MiniMapGTA::onStart() {
    // Cameras register when they are enabled, which for a scene being built comes after
    // every creation callback: look again once the whole scene is up.
    if (!mainCamera) mainCamera = engine::engine().mainCamera();
    SetMask(viewArea.get(), false);
    SetMask(maskRect.get(), true);
    iX = invertX_Axis ? -1 : 1;
    iY = invertY_Axis ? -1 : 1;
}

void MiniMapGTA::onUpdate() {
    if (!player || !mainCamera || !miniMapRect) return;
    if (playerIcon) Calculate(*player, *playerIcon, true);
    // Index loop: the length is read again before each step.
    for (std::size_t i = 0; i < targets.size(); ++i) {
        engine::SceneObject* target = targets[i].transform.get();
        engine::Image* icon = targets[i].icon.get();
        if (target && icon) Calculate(*target, *icon, false);
    }
}

// Scales world X and Z in proportion to the map: with a terrain of 1000 and a map 500 wide, x =
// 200 gives 100. Neither part of terrainScale may be 0, since both are divisors.
engine::Vec2 MiniMapGTA::MapPoint(const engine::Vec3& p) const {
    const engine::Vec2& map = miniMapRect->sizeDelta;
    return {p.x / terrainScale.x * map.x, p.z / terrainScale.y * map.y};
}

void MiniMapGTA::Calculate(engine::SceneObject& Trans, engine::Image& Img, bool isPlayer) {
    engine::UiRect* imgRect = Img.getComponent<engine::UiRect>();
    if (!imgRect) return;
    engine::Vec3 p = Trans.position();
    float yaw = Heading(Trans);

    if (isPlayer) {
        imgRect->anchoredPosition = MapPoint(p);
        // Icon and map turn in opposite senses, so on an icon parented to the map a player heading
        // the camera's way cancels out and points straight up.
        imgRect->setLocalEulerAngles({0.f, 0.f, -yaw});
        miniMapRect->setLocalEulerAngles({0.f, 0.f, Heading(*mainCamera->object())});
        engine::UiRect* window = viewArea.get();
        if (!window) return;
        engine::Vec3 s = imgRect->worldPosition();
        std::optional<engine::Vec2> L = window->screenToLocal({s.x, s.y});
        if (!L) return;
        engine::Vec2& map = miniMapRect->anchoredPosition;
        const engine::Vec2& windowPos = window->anchoredPosition;
        const engine::Vec2& windowSize = window->sizeDelta;
        // Subtracting L cancels the icon's present offset in the window, and iX only flips the
        // sign of the half-width term. With the window at 0 and 200 wide, L.x = 30, map.x = 10 and
        // iX = 1, the result is -30 + 10 - 100 = -120.
        map.x = (windowPos.x - L->x) + map.x + (windowSize.x * -0.5f) * static_cast<float>(iX);
        map.y = (windowPos.y - L->y) + map.y + (windowSize.y * -0.5f) * static_cast<float>(iY);
        return;
    }

    engine::UiRect* dummy = dummyIcon ? dummyIcon->getComponent<engine::UiRect>() : nullptr;
    if (!dummy) return;
    dummy->anchoredPosition = MapPoint(p);
    dummy->setLocalEulerAngles({0.f, 0.f, -yaw});
    engine::UiRect* window = viewArea.get();
    if (!window) return;
    engine::Vec3 s = dummy->worldPosition();
    std::optional<engine::Vec2> L = window->screenToLocal({s.x, s.y});
    if (!L) return;
    const engine::Vec2& windowSize = window->sizeDelta;
    if (cirularView) {
        float radius = windowSize.x * 0.5f;
        // Only points beyond the radius are pulled in, so a zero vector is not normalized. In a
        // window 200 wide, (120, 160) lies 200 out and moves to (60, 80).
        if (glm::length(*L) > radius) *L = glm::normalize(*L) * (windowSize.x / 2.f);
    } else {
        // Each axis is limited on its own: with a width of 200, x = 150 is 0.75 of it, is cut to
        // 0.5 and becomes 100.
        L->x = ClampHalf(L->x / windowSize.x) * windowSize.x;
        L->y = ClampHalf(L->y / windowSize.y) * windowSize.y;
    }
    imgRect->anchoredPosition = *L;
    // Copying the world rotation keeps the map's turn in the icon even if it and the dummy have
    // different parents.
    imgRect->setWorldRotation(dummy->worldRotation());
}
