/*
 * Runs a level from start to end. Each frame onUpdate counts a timed level down and watches the
 * shared flags levelClear and gameOver, which other scripts may set as well. The first flag seen
 * leads once to its end screen, through FreezeWith, which pausing also uses. Resume undoes the
 * freeze, and the Next, Restart and Main Menu buttons leave through the loader.
 */
#include "game/mission/GamePlayControl.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/LevelProgress.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"
#include "platform/vehicle/VehicleSettings.h"

// Static flags outlive the scene, so onStart must reset them or a new level would begin already
// won or lost.
bool GamePlayControl::animPlaying = false;
bool GamePlayControl::levelClear = false;
bool GamePlayControl::gameOver = false;

namespace {
// Tiny but not zero: at this scale a 0.02 s frame advances game time by only 0.000000002 s.
constexpr float kFrozen = 1e-7f;

// The controller's two calls into the ad service. A missing service is skipped silently;
// any failure inside the service only logs.
void CallAdService(void (AdsManager::*operation)()) {
    AdsManager* ads = AdsManager::instance.get();
    if (!ads) return;
    try {
        (ads->*operation)();
    } catch (...) {
        engine::Log::error("error adsmanager not loaded");
    }
}
void AdServiceRequestBannerTop() {
    CallAdService(&AdsManager::RequestBannerTop);
}
void AdServiceDestroyBannerTop() {
    CallAdService(&AdsManager::DestroyBannerTop);
}
}  // namespace

void GamePlayControl::onCreate() {
    // The time scale belongs to the engine, not the scene, and may still be frozen from an earlier
    // level.
    engine::time().setTimeScale(1.f);
    // The mission menu's sound switch is global and carries into its missions: unfreezing
    // restores the sound of the last level's freeze, not the sound the player switched off.
    const bool muted = engine::prefs().getInt(PrefKeys::Sound) == 1;
    engine::Engine::current().setListenerVolume(muted ? 0.f : 1.f);
}

void GamePlayControl::onStart() {
    // Mode 1 means both steering flags are off, so the three values must be set together to match
    // ChangeControls.
    controls = 1;
    if (controlsButton && controlsButton->image) controlsButton->image->sprite = steerWheelT;
    auto& settings = platform::VehicleSettings::instance();
    settings.useAccelerometerForSteering = false;
    settings.useSteeringWheelForSteering = false;

    levelIsClear = false;
    gameIsOver = false;
    levelClear = false;
    gameOver = false;
    // Only a level with animatedMission set obeys this; there it holds the countdown and both end
    // checks until it is cleared.
    animPlaying = true;

    if (timerObj) timerObj->setActive(timedLevel);

    AdServiceRequestBannerTop();
}

void GamePlayControl::onDisable() {
    AdServiceDestroyBannerTop();
}

// Minutes are not wrapped into hours and fractions are cut: 125.7 gives "02:05" and 86400 gives
// "1440:00".
std::string GamePlayControl::FormatTime(float seconds) {
    // Cut to the longest countdown first: a cast of a larger float to an integer is
    // undefined. Below zero and NaN read as no time left.
    float shown = seconds > kLongestLevelTime ? kLongestLevelTime : seconds;
    // The negated test is also true for NaN, which a plain "shown <= 0" would let through to the
    // casts.
    if (!(shown > 0.f)) shown = 0.f;
    auto minutes = static_cast<long long>(shown / 60.f);
    auto rest = static_cast<long long>(std::fmod(shown, 60.f));
    return fmt::format("{:02d}:{:02d}", minutes, rest);
}

void GamePlayControl::onUpdate() {
    if (animatedMission && animPlaying) return;

    if (timedLevel && !gameOver && !levelClear) {
        // Past this a float no longer loses a frame's time, so the level would never end.
        if (levelTime > kLongestLevelTime) {
            engine::Log::error("GamePlayControl: levelTime {} is beyond {} s; counting from {} s",
                               levelTime, kLongestLevelTime, kLongestLevelTime);
            levelTime = kLongestLevelTime;
        }
        levelTime -= engine::time().deltaTime();
        // With 0.01 s left and a 0.02 s frame the result is -0.01, so the time is set to zero and
        // the run is lost in this same update.
        if (!(levelTime > 0.f)) {
            levelTime = 0.f;
            gameOver = true;
        }
        // The text changes once a second; formatting it every frame was most of this update.
        if (engine::Text* t = timer.get()) {
            const float shown = levelTime > kLongestLevelTime ? kLongestLevelTime : levelTime;
            const auto second = static_cast<long long>(shown > 0.f ? shown : 0.f);
            // The text object is compared too, so a timer swapped for another one is filled at
            // once, even within the same second.
            if (shownOn_.get() != t || second != shownSecond_) {
                t->text = FormatTime(levelTime);
                shownOn_ = t;
                shownSecond_ = second;
            }
        }
    }

    // gameIsOver lets this run once although gameOver stays set; without it the panel would be
    // requested again every frame.
    if (gameOver && !levelClear && !gameIsOver) {
        gameIsOver = true;
        GameOver();
    }

    if (levelClear && !gameOver && !levelIsClear) {
        engine::Log::info("LevelClear");
        levelIsClear = true;
        startRoutine(LevelClear());
    }
}

// Shared by pause and both end screens. A missing menu manager still leaves the level muted and
// frozen.
void GamePlayControl::FreezeWith(Menu* panel) {
    engine::Engine::current().setListenerVolume(0.f);
    if (menuManager) menuManager->ChangeMenu(panel);
    engine::time().setTimeScale(kFrozen);
}

void GamePlayControl::GameOver() {
    FreezeWith(gameOverPanel.get());
}

engine::Routine GamePlayControl::LevelClear() {
    // The wait runs on game time, so the freeze has to come after it. Progress is applied before
    // the panel appears.
    co_await engine::WaitSeconds{0.1f};
    engine::Scene& scene = engine::scenes().activeScene();
    LevelProgress::ApplyLevelClear(scene.name(), scene.buildIndex());
    FreezeWith(levelClearPanel.get());
}

void GamePlayControl::Pause() {
    FreezeWith(pausePanel.get());
}

void GamePlayControl::Resume() {
    engine::time().setTimeScale(1.f);
    engine::Engine::current().setListenerVolume(1.f);
    if (menuManager) menuManager->ChangeMenu(gameplayPanel.get());
}

// The buttons can be pressed on a frozen panel, so normal time is restored here for whatever runs
// next.
void GamePlayControl::LoadThroughLoader(const std::string& sceneName) {
    KivLoadScreen::Instance()->LoadLevel(sceneName, false, SceneNames::LoadScreen);
    engine::time().setTimeScale(1.f);
}

// The level number comes from the active scene's build index: at index 4 this asks for Level(5),
// and Restart asks for Level(4).
void GamePlayControl::NextButton() {
    LoadThroughLoader(SceneNames::Level(engine::scenes().activeScene().buildIndex() + 1));
}

void GamePlayControl::Restart() {
    LoadThroughLoader(SceneNames::Level(engine::scenes().activeScene().buildIndex()));
}

void GamePlayControl::MainMenu() {
    LoadThroughLoader(SceneNames::MainMenu);
}

// Cycles 1, 2, 3 and back to 1: both flags off, steering wheel, accelerometer. The icon shows the
// mode that the next press selects, so mode 2 displays tiltT.
void GamePlayControl::ChangeControls() {
    auto& settings = platform::VehicleSettings::instance();
    engine::SpritePtr icon;
    switch (controls) {
        case 1:
            controls = 2;
            icon = tiltT;
            settings.useAccelerometerForSteering = false;
            settings.useSteeringWheelForSteering = true;
            break;
        case 2:
            controls = 3;
            icon = arrowT;
            settings.useAccelerometerForSteering = true;
            settings.useSteeringWheelForSteering = false;
            break;
        case 3:
            controls = 1;
            icon = steerWheelT;
            settings.useAccelerometerForSteering = false;
            settings.useSteeringWheelForSteering = false;
            break;
        // Reached while controls is still 0, before onStart has chosen a mode.
        default:
            return;
    }
    if (controlsButton && controlsButton->image) controlsButton->image->sprite = icon;
}

engine::Routine GamePlayControl::LoadingProgress() {
    while (operation && !operation->isDone()) {
        if (loadingBar)
            loadingBar->object()->setLocalScale({operation->progress() / 0.9f, 1.f, 1.f});
        co_await engine::WaitFrame{};
    }
}
