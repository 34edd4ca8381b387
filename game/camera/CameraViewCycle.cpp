#include "game/camera/CameraViewCycle.h"

#include "engine/core/Engine.h"
#include "game/camera/CameraController.h"
#include "game/camera/SmoothCameraAdvanced.h"

void CameraViewCycle::Next() {
    if (views.empty()) return;
    Show((current + 1) % static_cast<int>(views.size()));
}

void CameraViewCycle::onDestroy() {
    engine::input().setArrowKeysDrive(true);
}

void CameraViewCycle::onStart() {
    for (std::size_t i = 1; i < views.size(); ++i)
        if (engine::SceneObject* v = views[i].get()) v->setActive(false);
    current = 0;
}

void CameraViewCycle::onUpdate() {
    if (engine::input().keyDown(keyCode)) Next();
}

void CameraViewCycle::Show(int index) {
    engine::SceneObject* from = views[current].get();
    engine::SceneObject* to = views[index].get();
    current = index;
    if (!to) return;
    // The new view starts where the old one was, so it eases in rather than cutting.
    if (from && from != to) {
        to->setPosition(from->position());
        if (from->activeSelf()) from->setActive(false);
    }
    to->setActive(true);
    // The orbit camera pans with the arrow keys, so while it is the view only WASD drives.
    engine::input().setArrowKeysDrive(!to->getComponent<SmoothCameraAdvanced>());
    engine::SceneObject* vehicle = follow ? follow->playerCar.get() : nullptr;
    if (!vehicle) return;
    if (to->getComponent<SmoothCameraAdvanced>()) SmoothCameraAdvanced::FocusOn(vehicle);
    if (auto* side = to->getComponent<CameraController>()) side->player = vehicle;
}
