/*
 * On start, resets the time scale, then loads the main menu.
 */
#include "game/scenes/LevelRefusal.h"

#include "engine/core/Engine.h"
#include "game/state/SceneNames.h"

void LevelRefusal::onStart() {
    engine::time().setTimeScale(1.f);
    engine::scenes().loadScene(SceneNames::MainMenu);
}
