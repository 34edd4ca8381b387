/*
 * Hides the weapon through a routine, so hide returns at once and the switches change later. Each
 * call starts its own wait, and restore does not cancel one that is still running.
 */
#include "game/mission/HiderInTime.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "platform/character/WeaponVisibility.h"

void HiderInTime::hide(float t) {
    engine::Log::info("hide");
    startRoutine(HideAfter(t));
}

engine::Routine HiderInTime::HideAfter(float t) {
    co_await engine::WaitSeconds{t};
    if (auto* visibility = getComponent<platform::WeaponVisibility>())
        visibility->setEnabled(false);
    if (auto* mesh = getComponent<engine::MeshRenderer>()) mesh->setEnabled(false);
}

void HiderInTime::restore() {
    if (auto* visibility = getComponent<platform::WeaponVisibility>()) visibility->setEnabled(true);
}
