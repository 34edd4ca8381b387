#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/Menu.h"

/// The way out of a free-roam map: a pause button and Escape open a pause panel that
/// resumes or goes back to the main menu through the loading scene. A map has no mission,
/// so nothing else pauses it.
class FreeRoamMenu : public engine::Behaviour {
public:
    engine::Ref<GameMenuManager> menus;
    engine::Ref<Menu> hudPanel;
    engine::Ref<Menu> pausePanel;

    void onUpdate() override;

    void Pause();
    void Resume();
    void MainMenu();

private:
    bool paused_ = false;
};
