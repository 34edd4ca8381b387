#include "game/scenes/LevelScene.h"

#include "engine/core/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"
#include "game/ads/NativeAdPause.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/SceneUi.h"

using SceneUi::Bind;

GamePlayControl* LevelScene::BuildController(engine::Scene& scene, float levelTime,
                                             bool timedLevel) {
    engine::SceneObject* cameraObject = scene.createObject("Main Camera");
    cameraObject->setTag("MainCamera");
    cameraObject->addComponent<engine::Camera>();

    engine::SceneObject* controlObject = scene.createObject("GamePlayControl");
    auto* control = controlObject->addComponent<GamePlayControl>();

    engine::SceneObject* canvas = scene.createObject("Canvas");
    canvas->addComponent<engine::UiRect>();
    auto* manager = canvas->addComponent<GameMenuManager>();

    Menu* gameplay = SceneUi::Panel(canvas, "GameplayPanel");
    Menu* pause = SceneUi::Panel(canvas, "PausePanel");
    Menu* gameOver = SceneUi::Panel(canvas, "GameOverPanel");
    Menu* levelClear = SceneUi::Panel(canvas, "LevelClearPanel");
    Menu* loading = SceneUi::Panel(canvas, "LoadingPanel");
    manager->defaultMenu = gameplay;

    SceneUi::Button(gameplay->object(), "PauseButton", Bind(control, &GamePlayControl::Pause));
    engine::Button* controls =
        SceneUi::Button(gameplay->object(), "ControlsButton", Bind(control, &GamePlayControl::ChangeControls));
    engine::SceneObject* timerObject = gameplay->object()->createChild("TimerHolder");
    engine::Text* timerText = SceneUi::Label(timerObject, "Timer", "00:00");

    auto* pauseAd = pause->object()->addComponent<NativeAdPause>();
    SceneUi::NativeAdElements(pauseAd, pause->object());
    SceneUi::Button(pause->object(), "ResumeButton", Bind(control, &GamePlayControl::Resume));
    SceneUi::Button(pause->object(), "RestartButton", Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(pause->object(), "MainMenuButton", Bind(control, &GamePlayControl::MainMenu));
    SceneUi::Button(gameOver->object(), "RestartButton", Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(gameOver->object(), "MainMenuButton", Bind(control, &GamePlayControl::MainMenu));
    SceneUi::Button(levelClear->object(), "NextButton", Bind(control, &GamePlayControl::NextButton));
    SceneUi::Button(levelClear->object(), "RestartButton", Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(levelClear->object(), "MainMenuButton", Bind(control, &GamePlayControl::MainMenu));
    engine::SceneObject* bar = loading->object()->createChild("LoadingBar");
    auto* barRect = bar->addComponent<engine::UiRect>();
    bar->setLocalScale({0.f, 1.f, 1.f});

    control->menuManager = manager;
    control->gameplayPanel = gameplay;
    control->pausePanel = pause;
    control->gameOverPanel = gameOver;
    control->levelClearPanel = levelClear;
    control->loadingPanel = loading;
    control->loadingBar = barRect;
    control->controlsButton = controls;
    control->arrowT = engine::makeSprite("arrows");
    control->steerWheelT = engine::makeSprite("steering-wheel");
    control->tiltT = engine::makeSprite("tilt");
    control->timerObj = timerObject;
    control->timer = timerText;
    control->levelTime = levelTime;
    control->timedLevel = timedLevel;
    return control;
}

void LevelScene::Build(engine::Scene& scene) { BuildController(scene, 120.f, true); }
