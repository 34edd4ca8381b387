/*
 * Keeps the pause state in step with the time scale for a mission level. The flags are static and
 * outlive the level's objects, so onStart resets those that must not carry over, together with
 * their stored counterparts.
 */
#include "game/frontend/GameManager.h"

#include "engine/core/Engine.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

bool GameManager::GameOver = false;
bool GameManager::continue_game = true;
bool GameManager::LevelCleared = false;
bool GameManager::GamePaused = false;
bool GameManager::PauseOnce = false;

namespace {
// The mission family pauses at this scale, not at 0.
constexpr float kPaused = 0.00001f;
}  // namespace

// Time scale goes back to 1 first, because a level left while paused would otherwise start almost
// frozen.
void GameManager::onStart() {
    engine::time().setTimeScale(1.f);
    audio = getComponent<engine::AudioSource>();
    GameOver = false;
    GamePaused = false;
    auto& prefs = engine::prefs();
    for (const char* key : {PrefKeys::Pause, PrefKeys::LevelClear, PrefKeys::GameOver,
                            PrefKeys::RewardVideo, PrefKeys::Load})
        prefs.setInt(key, 0);
    LevelClearedOnce = true;
    GameOverOnce = true;
    PauseOnce = true;
    LevelCleared = false;
}

void GameManager::onUpdate() {
    if (!engine::input().keyDown(engine::key::Escape)) return;
    engine::time().setTimeScale(kPaused);
    GamePaused = true;
}

void GameManager::gamepause() {
    engine::time().setTimeScale(kPaused);
    GamePaused = true;
}

// Restores normal time after asking for the load, then stores LevelSelect as 1.
// MenuManger::ProcessLevels reads that value, opens the mission list instead of its usual menu and
// sets it back to 0.
void GameManager::GoToLevelSelectionMenu() {
    KivLoadScreen::Instance()->LoadLevel(SceneNames::MainMenu, false, SceneNames::LoadScreen);
    engine::time().setTimeScale(1.f);
    engine::prefs().setInt(PrefKeys::LevelSelect, 1);
}

void GameManager::Load() {}
