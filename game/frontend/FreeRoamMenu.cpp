#include "game/frontend/FreeRoamMenu.h"

#include "engine/core/Engine.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/SceneNames.h"

namespace {
// As a level's pause: not 0, so routines that wait on scaled time still see it move.
constexpr float kFrozen = 1e-7f;
}  // namespace

void FreeRoamMenu::onUpdate() {
    if (engine::input().keyDown(engine::key::Escape)) {
        if (paused_)
            Resume();
        else
            Pause();
    }
    // The map's clock keys (R and T) must not run the game under the pause panel.
    if (paused_ && engine::time().timeScale() != kFrozen) engine::time().setTimeScale(kFrozen);
}

void FreeRoamMenu::Pause() {
    paused_ = true;
    engine::Engine::current().setListenerVolume(0.f);
    if (menus && pausePanel) menus->ChangeMenu(pausePanel.get());
    engine::time().setTimeScale(kFrozen);
}

void FreeRoamMenu::Resume() {
    paused_ = false;
    engine::time().setTimeScale(1.f);
    engine::Engine::current().setListenerVolume(1.f);
    if (menus && hudPanel) menus->ChangeMenu(hudPanel.get());
}

void FreeRoamMenu::MainMenu() {
    paused_ = false;
    engine::Engine::current().setListenerVolume(1.f);
    KivLoadScreen::Instance()->LoadLevel(SceneNames::MainMenu, false, SceneNames::LoadScreen);
    engine::time().setTimeScale(1.f);
}
