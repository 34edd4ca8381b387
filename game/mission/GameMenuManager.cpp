/*
 * Switches UI panels through ChangeMenu, which onStart calls first with the default panel.
 */
#include "game/mission/GameMenuManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void GameMenuManager::onStart() {
    if (!defaultMenu) {
        engine::Log::error("GameMenuManager on '{}' has no default panel", object()->name());
        return;
    }
    ChangeMenu(defaultMenu.get());
}

void GameMenuManager::ChangeMenu(Menu* menu) {
    if (!menu) {
        // A scene set-up fault: keep the current panel rather than leave none shown.
        engine::Log::error("GameMenuManager on '{}' asked to show no panel", object()->name());
        return;
    }
    // Hiding comes before showing, so asking for the panel that is already current leaves it
    // shown.
    if (Menu* current = currentMenu.get()) current->Disable();
    currentMenu = menu;
    menu->Enable();
}

// Leaves currentMenu untouched, so current() may still name a hidden panel.
void GameMenuManager::DisableGamePlayMenu() {
    if (Menu* m = defaultMenu.get()) m->Disable();
}

void GameMenuManager::EnableGamePlayMenu() {
    if (Menu* m = defaultMenu.get()) m->Enable();
}
