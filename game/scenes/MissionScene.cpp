#include "game/scenes/MissionScene.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/actors/CraftEvents.h"
#include "game/actors/JetSki.h"
#include "game/actors/JoyStick.h"
#include "game/ads/NativeAdPause.h"
#include "game/frontend/GameManager.h"
#include "game/frontend/LoadingPercentage2.h"
#include "game/frontend/MissionCashReward.h"
#include "game/frontend/MissionVehicleChoice.h"
#include "game/frontend/PauseOnEscape.h"
#include "game/frontend/gamplaymanager.h"
#include "game/mission/FireworkScript.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/MissionObjectiveText.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/TypeWriter.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/LevelRefusal.h"
#include "game/scenes/MissionData.h"
#include "game/scenes/MissionUi.h"
#include "game/scenes/OpeningSequence.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/UiLayout.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/state/SceneNames.h"

using SceneUi::Bind;

namespace {

constexpr int kFirstMissionIndex = 2;

// A mission whose craft did not load cannot be played: what spawns in its place sends the
// player back to the menu, as a mission without a player does.
engine::ObjectTemplate CraftTemplate(const char* name) {
    if (const engine::ObjectTemplate* craft = VehicleTemplates::Shipped().Find(name)) return *craft;
    return {name, [](engine::SceneObject& root) { root.addComponent<LevelRefusal>(); }};
}

/// Everything the mission's UI holds that the course needs.
struct MissionUiParts {
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* inPlay = nullptr;
    engine::SceneObject* parkingFill = nullptr;
    engine::SceneObject* blackImage = nullptr;
    GameMenuManager* controllerMenus = nullptr;
    Menu* hud = nullptr;
};

MissionUiParts BuildUi(engine::Scene& scene, const MissionData& data, GamePlayControl* control,
                       bool lastMission) {
    MissionUiParts ui;
    ui.canvas = SceneUi::Canvas(scene);
    engine::SceneObject* canvas = ui.canvas;
    // First, so it is drawn below every panel: a pause or a game over during a blackout
    // (which runs on game time) must not stay behind a black screen.
    ui.blackImage = canvas->createChild("BlackImage");
    ui.blackImage->addComponent<engine::UiRect>();
    MissionUi::Decoration(ui.blackImage);
    // Shown only while a zone blacks the screen out; the states are data.
    MissionUi::AnimatorFromData(*ui.blackImage->addComponent<engine::Animator>(), "BlackImage");

    // The in-level managers of the mission family and their panels.
    engine::SceneObject* managers = scene.createObject("gamplaymanager");
    auto* manager = managers->addComponent<gamplaymanager>();
    auto* game = managers->addComponent<GameManager>();
    managers->addComponent<engine::AudioSource>();
    game->Manager = manager;
    // Their states and lengths are data (the pause and loading panels open while the game
    // is frozen, so they animate in no time there).
    Menu1* inPlay = MissionUi::PanelFromData(canvas, "InPlayPanel");
    Menu1* pause = MissionUi::PanelFromData(canvas, "PausePanel");
    Menu1* loading = MissionUi::PanelFromData(canvas, "LoadingPanel");
    manager->CurrentMenu = inPlay;
    manager->gamplaymenu = inPlay;
    manager->loadingmenu = loading;
    auto* escape = managers->addComponent<PauseOnEscape>();
    escape->manager = manager;
    escape->pausePanel = pause;
    escape->playPanel = inPlay;

    ui.inPlay = inPlay->object();
    engine::Ref<GameManager> gameRef(game);
    engine::Ref<gamplaymanager> managerRef(manager);
    engine::Ref<Menu1> pauseRef(pause), inPlayRef(inPlay);
    SceneUi::Button(ui.inPlay, "PauseButton", [gameRef, managerRef, pauseRef, inPlayRef] {
        if (!gameRef || !managerRef) return;
        gameRef->gamepause();
        managerRef->OtherMenu(inPlayRef.get());
        managerRef->OtherMenuopen(pauseRef.get());
    });
    engine::SceneObject* timerHolder = ui.inPlay->createChild("TimerHolder");
    engine::Text* timer = SceneUi::Label(timerHolder, "Timer", "00:00");
    engine::Text* objective = SceneUi::Label(ui.inPlay, "Objective");
    objective->object()->addComponent<MissionObjectiveText>();
    engine::Text* briefing = SceneUi::Label(ui.inPlay, "Briefing", data.briefing);
    briefing->object()->addComponent<TypeWriter>()->letterPause = 0.02f;
    ui.parkingFill = ui.inPlay->createChild("ParkingFill");
    ui.parkingFill->addComponent<engine::UiRect>();
    MissionUi::Decoration(ui.parkingFill, 0.f);

    SceneUi::Button(pause->object(), "ResumeButton", Bind(manager, &gamplaymanager::Resume, pause));
    SceneUi::Button(pause->object(), "ReplayButton", Bind(manager, &gamplaymanager::Replay, pause));
    SceneUi::Button(pause->object(), "MainMenuButton",
                    Bind(manager, &gamplaymanager::Mainmenu, pause));
    SceneUi::Button(pause->object(), "LevelSelectButton",
                    Bind(game, &GameManager::GoToLevelSelectionMenu));
    auto* pauseAd = pause->object()->addComponent<NativeAdPause>();
    SceneUi::NativeAdElements(pauseAd, pause->object());

    SceneUi::Label(loading->object(), "LoadingText", "Loading...");
    engine::SceneObject* percent = loading->object()->createChild("Percentage");
    percent->addComponent<engine::UiRect>();
    MissionUi::Decoration(percent, 0.f);
    percent->addComponent<LoadingPercentage2>()->_MyText = percent->addComponent<engine::Text>();

    // The mission controller's own panels: level clear and game over.
    ui.controllerMenus = canvas->addComponent<GameMenuManager>();
    ui.hud = SceneUi::DirectPanel(canvas, "HudPanel", true);
    Menu* levelClear = SceneUi::Panel(canvas, "LevelClearPanel");
    Menu* gameOver = SceneUi::Panel(canvas, "GameOverPanel");
    ui.controllerMenus->defaultMenu = ui.hud;
    game->Levelclear_menu = levelClear;
    game->GameOver_Menu = gameOver;
    game->gameplaymenu = ui.hud;
    if (!lastMission)
        SceneUi::Button(levelClear->object(), "NextButton",
                        Bind(manager, &gamplaymanager::Next, static_cast<Menu1*>(nullptr)));
    for (Menu* panel : {levelClear, gameOver}) {
        SceneUi::Button(panel->object(), "ReplayButton",
                        Bind(manager, &gamplaymanager::Replay, static_cast<Menu1*>(nullptr)));
        SceneUi::Button(panel->object(), "MainMenuButton",
                        Bind(manager, &gamplaymanager::Mainmenu, static_cast<Menu1*>(nullptr)));
        SceneUi::Button(panel->object(), "LevelSelectButton",
                        Bind(game, &GameManager::GoToLevelSelectionMenu));
    }

    control->menuManager = ui.controllerMenus;
    control->gameplayPanel = ui.hud;
    control->levelClearPanel = levelClear;
    control->gameOverPanel = gameOver;
    control->pausePanel = ui.hud;
    control->timerObj = timerHolder;
    control->timer = timer;
    UiLayout::Apply(canvas, "Mission");
    if (!lastMission) UiLayout::Apply(canvas, "MissionNext");
    return ui;
}

void BuildWaterControls(engine::SceneObject* inPlay) {
    engine::SceneObject* stick = inPlay->createChild("JoyStick");
    auto* rect = stick->addComponent<engine::UiRect>();
    rect->anchorMin = rect->anchorMax = {0.f, 0.f};
    rect->pivot = {0.f, 0.f};
    rect->anchoredPosition = {40.f, 40.f};
    rect->sizeDelta = {220.f, 220.f};
    stick->addComponent<engine::Image>();
    engine::SceneObject* knob = stick->createChild("Knob");
    knob->addComponent<engine::UiRect>()->sizeDelta = {80.f, 80.f};
    MissionUi::Decoration(knob);
    stick->addComponent<JoyStick>();
    auto craft = [](void (*action)(JetSki&)) {
        return [action] {
            if (JetSki* ski = engine::engine().findFirst<JetSki>()) action(*ski);
        };
    };
    SceneUi::Button(inPlay, "ForwardButton", craft([](JetSki& s) { s.Move(true); }));
    SceneUi::Button(inPlay, "ReverseButton", craft([](JetSki& s) { s.Move(false); }));
    SceneUi::Button(inPlay, "StopButton", craft([](JetSki& s) { s.StopMoving(); }));
    UiLayout::Apply(inPlay, "MissionWater");
}

engine::SceneObject* RootNamed(const engine::Scene& scene, std::string_view name) {
    for (const auto& root : scene.roots())
        if (root->name() == name) return root.get();
    return nullptr;
}

/// The first `T` of the scene's objects, inactive ones included.
template <typename T>
T* FindInScene(const engine::Scene& scene) {
    std::vector<engine::SceneObject*> open;
    for (const auto& root : scene.roots()) open.push_back(root.get());
    while (!open.empty()) {
        engine::SceneObject* o = open.back();
        open.pop_back();
        if (T* found = o->getComponent<T>()) return found;
        for (std::size_t i = 0; i < o->childCount(); ++i) open.push_back(o->child(i));
    }
    return nullptr;
}

}  // namespace

engine::ObjectTemplate MissionScene::JetSkiTemplate() {
    return CraftTemplate(VehicleTemplates::kJetSki);
}

engine::ObjectTemplate MissionScene::BoatTemplate() {
    return CraftTemplate(VehicleTemplates::kBoat);
}

void MissionScene::Build(engine::Scene& scene) {
    const int mission =
        scene.buildIndex() >= kFirstMissionIndex ? scene.buildIndex() - kFirstMissionIndex : 0;
    const std::string path = MissionData::PathFor(mission);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) {
        text << in.rdbuf();
    } else {
        engine::Log::error("{} ({}): the mission file could not be opened; back to the menu", path,
                           scene.name());
    }
    Load(scene, text.str(), path + " (" + scene.name() + ")", mission);
}

int MissionScene::Load(engine::Scene& scene, std::string_view text, const std::string& label,
                       int mission) {
    RegisterGameComponents();
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        if (!text.empty())
            engine::Log::error("{}: not valid mission data; back to the menu", label);
        // A mission that cannot be built would leave the player on an empty screen.
        scene.createObject("LevelRefusal")->addComponent<LevelRefusal>();
        return 1;
    }
    int errors = 0;
    const MissionData data = MissionData::Read(document, label, errors);
    if (data.mission >= 0 && data.mission != mission) {
        engine::Log::error("{}: mission, field 'number': {} is not this mission's number; ignored",
                           label, data.mission);
        ++errors;
    }
    const bool lastMission = mission == SceneNames::kLevelCount - 1;

    engine::SceneObject* controlObject = scene.createObject("GamePlayControl");
    auto* control = controlObject->addComponent<GamePlayControl>();
    control->levelTime = data.levelTime;
    control->timedLevel = data.timed;
    MissionUiParts ui = BuildUi(scene, data, control, lastMission);
    if (data.OnWater()) BuildWaterControls(ui.inPlay);
    errors += engine::SceneFile::loadObjects(document, label, scene).errors;

    engine::SceneObject* rules = scene.createObject("MissionRules");
    rules->addComponent<MissionCashReward>()->mission = mission;
    auto* choice = rules->addComponent<MissionVehicleChoice>();
    engine::SceneObject* spawnObject = RootNamed(scene, "PlayerControl");
    auto* spawn = spawnObject ? spawnObject->getComponent<PlayerControl>() : nullptr;
    if (!spawn) {
        engine::Log::error("{}: no PlayerControl to spawn the player; back to the menu", label);
        scene.createObject("LevelRefusal")->addComponent<LevelRefusal>();
        return errors + 1;
    }
    if (data.kind == MissionData::Kind::JetSki)
        spawn->playerCar = {JetSkiTemplate()};
    else if (data.kind == MissionData::Kind::Boat)
        spawn->playerCar = {BoatTemplate()};
    for (const auto& t : spawn->playerCar) choice->models.push_back(t.name);
    // The opening is the file's objects; the controller holds its countdown until the
    // opening hands over.
    control->animatedMission = FindInScene<OpeningSequence>(scene) != nullptr;
    return errors;
}
