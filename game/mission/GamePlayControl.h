#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/Menu.h"

/// The referee of one level scene: countdown, game-over and level-clear screens, progress
/// on a clear, pause and resume, and the three ways out through the scene loader.
class GamePlayControl : public engine::Behaviour {
public:
    engine::Ref<GameMenuManager> menuManager;
    engine::Ref<Menu> gameplayPanel;
    engine::Ref<Menu> pausePanel;
    engine::Ref<Menu> gameOverPanel;
    engine::Ref<Menu> levelClearPanel;
    engine::Ref<Menu> loadingPanel;
    engine::Ref<engine::UiRect> loadingBar;
    engine::Ref<engine::Button> controlsButton;
    engine::SpritePtr arrowT;
    engine::SpritePtr steerWheelT;
    engine::SpritePtr tiltT;
    engine::Ref<engine::SceneObject> timerObj;
    engine::Ref<engine::Text> timer;
    float levelTime = 0.f;
    bool timedLevel = true;

private:
    int controls = 0;
    bool levelIsClear = false;
    bool gameIsOver = false;

public:
    /// Process-wide: an opening animation holds the level.
    static bool animPlaying;
    bool animatedMission = false;
    /// Process-wide: the level has been cleared.
    static bool levelClear;
    /// Process-wide: the run is lost.
    static bool gameOver;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

    void Pause();
    void Resume();
    void NextButton();
    void Restart();
    void MainMenu();
    void ChangeControls();

    int Controls() const { return controls; }

    /// The countdown text for a number of seconds: "{0:00}:{1:00}".
    static std::string FormatTime(float seconds);
    /// The longest countdown (one day): a longer `levelTime` counts from here.
    static constexpr float kLongestLevelTime = 86400.f;

private:
    /// The whole second the timer text shows, and on which text.
    engine::Ref<engine::Text> shownOn_;
    long long shownSecond_ = -1;
    void GameOver();
    /// Mutes, shows `panel` and freezes the game (pause, game over, level clear).
    void FreezeWith(Menu* panel);
    engine::Routine LevelClear();
    engine::Routine LoadingProgress();
    void LoadThroughLoader(const std::string& sceneName);

    std::shared_ptr<engine::SceneLoadOperation> operation;
};
