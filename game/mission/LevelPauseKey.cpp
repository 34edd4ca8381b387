/*
 * Turns Escape into pause or resume by asking the menu manager which panel is current, so no
 * separate paused flag is needed.
 */
#include "game/mission/LevelPauseKey.h"

#include "engine/core/Engine.h"

void LevelPauseKey::onUpdate() {
    if (!engine::input().keyDown(engine::key::Escape)) return;
    if (GamePlayControl::levelClear || GamePlayControl::gameOver) return;
    GamePlayControl* c = control.get();
    if (!c) return;
    GameMenuManager* menus = c->menuManager.get();
    if (menus && menus->current() && menus->current() == c->pausePanel.get())
        c->Resume();
    else
        c->Pause();
}
