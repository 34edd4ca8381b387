#include "game/scenes/LevelScene.h"

#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"
#include "game/ads/NativeAdPause.h"
#include "game/minimap/MiniMapGTA.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/PlayerControl.h"
#include "game/scenes/LevelData.h"
#include "game/scenes/LevelLook.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/UiLayout.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/state/SceneNames.h"
#include "platform/vehicle/FollowCamera.h"

using SceneUi::Bind;

GamePlayControl* LevelScene::BuildController(engine::Scene& scene, float levelTime,
                                             bool timedLevel) {
    SceneUi::MainCamera(scene);

    engine::SceneObject* controlObject = scene.createObject("GamePlayControl");
    auto* control = controlObject->addComponent<GamePlayControl>();

    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    auto* manager = canvas->addComponent<GameMenuManager>();

    Menu* gameplay = SceneUi::Panel(canvas, "GameplayPanel");
    Menu* pause = SceneUi::Panel(canvas, "PausePanel");
    Menu* gameOver = SceneUi::Panel(canvas, "GameOverPanel");
    Menu* levelClear = SceneUi::Panel(canvas, "LevelClearPanel");
    Menu* loading = SceneUi::Panel(canvas, "LoadingPanel");
    manager->defaultMenu = gameplay;

    SceneUi::Button(gameplay->object(), "PauseButton", Bind(control, &GamePlayControl::Pause));
    engine::Button* controls = SceneUi::Button(gameplay->object(), "ControlsButton",
                                               Bind(control, &GamePlayControl::ChangeControls));
    engine::SceneObject* timerObject = gameplay->object()->createChild("TimerHolder");
    engine::Text* timerText = SceneUi::Label(timerObject, "Timer", "00:00");

    auto* pauseAd = pause->object()->addComponent<NativeAdPause>();
    SceneUi::NativeAdElements(pauseAd, pause->object());
    SceneUi::Button(pause->object(), "ResumeButton", Bind(control, &GamePlayControl::Resume));
    SceneUi::Button(pause->object(), "RestartButton", Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(pause->object(), "MainMenuButton", Bind(control, &GamePlayControl::MainMenu));
    SceneUi::Button(gameOver->object(), "RestartButton", Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(gameOver->object(), "MainMenuButton",
                    Bind(control, &GamePlayControl::MainMenu));
    SceneUi::Button(levelClear->object(), "NextButton",
                    Bind(control, &GamePlayControl::NextButton));
    SceneUi::Button(levelClear->object(), "RestartButton",
                    Bind(control, &GamePlayControl::Restart));
    SceneUi::Button(levelClear->object(), "MainMenuButton",
                    Bind(control, &GamePlayControl::MainMenu));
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

namespace {

// The radar in the level's canvas: a round window with the map, the player's arrow and one
// target icon that the spawn points at the current destination.
MiniMapGTA* BuildRadar(engine::SceneObject* canvas) {
    engine::SceneObject* window = canvas->createChild("MiniMap");
    auto* windowRect = window->addComponent<engine::UiRect>();
    windowRect->anchorMin = windowRect->anchorMax = {0.f, 0.f};
    windowRect->pivot = {0.f, 0.f};
    windowRect->anchoredPosition = {20.f, 20.f};
    windowRect->sizeDelta = {200.f, 200.f};
    window->addComponent<engine::Mask>();
    engine::SceneObject* map = window->createChild("Map");
    auto* mapRect = map->addComponent<engine::UiRect>();
    mapRect->sizeDelta = {1000.f, 1000.f};
    map->addComponent<engine::Image>()->sprite = engine::makeSprite("radar-map", 1000.f, 1000.f);
    auto* radar = map->addComponent<MiniMapGTA>();
    auto icon = [&](const char* name, const char* sprite) {
        engine::SceneObject* o = window->createChild(name);
        o->addComponent<engine::UiRect>()->sizeDelta = {16.f, 16.f};
        auto* image = o->addComponent<engine::Image>();
        image->sprite = engine::makeSprite(sprite, 16.f, 16.f);
        return image;
    };
    radar->playerIcon = icon("PlayerIcon", "radar-player");
    radar->targets.push_back({nullptr, icon("TargetIcon", "radar-target")});
    radar->viewArea = windowRect;
    radar->maskRect = windowRect;
    return radar;
}

}  // namespace

void LevelScene::Build(engine::Scene& scene) {
    int number = SceneNames::LevelNumber(scene.name()).value_or(1);
    LevelData data = LevelData::Load(LevelData::DefaultPath(), number);
    BuildController(scene, data.levelTime, data.timed);
    LevelLook::Dress(scene, data);

    engine::SceneObject* terrain = scene.createObject("Terrain");
    terrain->setTag("Terrain");
    terrain->setPosition({0.f, -1.5f, 0.f});
    terrain->addComponent<engine::BoxCollider>(engine::Vec3(2000.f, 1.f, 2000.f));

    engine::SceneObject* start = scene.createObject("PlayerStart");
    start->setPosition(data.start);
    start->setEulerAngles({0.f, data.startYaw, 0.f});

    auto rootNamed = [&scene](std::string_view name) -> engine::SceneObject* {
        for (const auto& root : scene.roots())
            if (root->name() == name) return root.get();
        return nullptr;
    };
    auto* follow = rootNamed("Main Camera")->addComponent<platform::FollowCamera>();
    MiniMapGTA* radar = BuildRadar(rootNamed("Canvas"));

    engine::SceneObject* spawnObject = scene.createObject("PlayerControl");
    auto* spawn = spawnObject->addComponent<PlayerControl>();
    spawn->playerCar = GarageVehicleTemplates();
    spawn->playerPosition = start;
    spawn->vehicleCamera = follow;
    spawn->miniMap = radar;
    UiLayout::Apply(rootNamed("Canvas"), "Level");

    DestinationScript* previous = nullptr;
    for (std::size_t i = 0; i < data.destinations.size(); ++i) {
        engine::SceneObject* d = spawnObject->createChild("Destination" + std::to_string(i));
        d->setPosition(data.destinations[i]);
        d->addComponent<engine::BoxCollider>(engine::Vec3(8.f, 4.f, 8.f))->setTrigger(true);
        auto* script = d->addComponent<DestinationScript>();
        if (previous) previous->next = d;
        previous = script;
    }
}
