/*
 * Builds a playable mission from its data file. Build picks the mission from the scene's build
 * index and reads the file as text; Load parses it, creates the mission controller and the UI,
 * lets the scene file add the course objects, and then connects the two. The order matters,
 * because the player spawner, the play camera and the start point come from the file and can be
 * looked up by name only after its objects are loaded. A mission that cannot be played gets a
 * LevelRefusal object, while smaller problems are logged and added to the returned error count.
 */
#include "game/scenes/MissionScene.h"

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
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
#include "game/mission/AnimationControl.h"
#include "game/mission/FireworkScript.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/HiderInTime.h"
#include "game/mission/MissionObjectiveText.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/TypeWriter.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/LevelRefusal.h"
#include "game/scenes/MissionData.h"
#include "game/scenes/MissionUi.h"
#include "game/scenes/OpeningSequence.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/state/SceneNames.h"
#include "platform/character/WeaponVisibility.h"

using SceneUi::Bind;

namespace {

// The splash is at build index 0 and the menu at 1, so missions begin at 2. This must agree with
// the order in MissionBuild.
constexpr int kFirstMissionIndex = 2;

// A mission whose craft did not load cannot be played: what spawns in its place sends the
// player back to the menu, as a mission without a player does.
engine::ObjectTemplate CraftTemplate(const char* name) {
    // The fallback keeps the requested name, so the list of model names that Load fills from the
    // templates is the same whether or not the craft was found.
    if (const engine::ObjectTemplate* craft = VehicleTemplates::Shipped().Find(name)) return *craft;
    return {name, [](engine::SceneObject& root) { root.addComponent<LevelRefusal>(); }};
}

// The shape is a child with its own scale, so the object it marks stays unscaled and anything else
// attached to that object is not stretched.
engine::MeshRenderer* Marker(engine::SceneObject* o, engine::MeshPtr mesh, engine::Vec3 scale,
                             engine::MaterialPtr material) {
    engine::SceneObject* shape = o->createChild("Marker");
    shape->setLocalScale(scale);
    auto* r = shape->addComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(material);
    return r;
}

/// Everything the mission's UI holds that the course needs.
struct MissionUiParts {
    // Plain pointers into the scene, which owns the objects. They are filled by BuildUi and used
    // only while the scene is being built.
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* inPlay = nullptr;
    engine::SceneObject* parkingFill = nullptr;
    engine::SceneObject* blackImage = nullptr;
    GameMenuManager* controllerMenus = nullptr;
    Menu* hud = nullptr;
};

// Two panel systems live side by side here. Menu1 panels (play, pause, loading) are switched by
// gamplaymanager, and Menu panels (HUD, level clear, game over) by GameMenuManager. The types do
// not mix, which decides what each button below can pass to its handler.
MissionUiParts BuildUi(engine::Scene& scene, const MissionData& data, GamePlayControl* control,
                       bool lastMission) {
    MissionUiParts ui;
    ui.canvas = SceneUi::Canvas(scene);
    engine::SceneObject* canvas = ui.canvas;

    // The in-level managers of the mission family and their panels.
    engine::SceneObject* managers = scene.createObject("gamplaymanager");
    auto* manager = managers->addComponent<gamplaymanager>();
    auto* game = managers->addComponent<GameManager>();
    managers->addComponent<engine::AudioSource>();
    // GameManager holds a pointer to gamplaymanager, so both must exist before this line.
    game->Manager = manager;
    Menu1* inPlay = MissionUi::Panel(canvas, "InPlayPanel", 0.25f);
    // Opened while the game is frozen: it must animate in no time.
    Menu1* pause = MissionUi::Panel(canvas, "PausePanel", 0.f);
    Menu1* loading = MissionUi::Panel(canvas, "LoadingPanel", 0.f);
    // The play panel is both the current menu and the one kept as the gameplay menu, since the
    // mission starts in play.
    manager->CurrentMenu = inPlay;
    manager->gamplaymenu = inPlay;
    manager->loadingmenu = loading;
    // The escape component gets the same manager and panels as the pause button below, so the two
    // ways of pausing work on the same pair of panels.
    auto* escape = managers->addComponent<PauseOnEscape>();
    escape->manager = manager;
    escape->pausePanel = pause;
    escape->playPanel = inPlay;

    ui.inPlay = inPlay->object();
    // The pause button keeps references instead of raw pointers because its click comes long after
    // this function has returned.
    engine::Ref<GameManager> gameRef(game);
    engine::Ref<gamplaymanager> managerRef(manager);
    engine::Ref<Menu1> pauseRef(pause), inPlayRef(inPlay);
    // Pausing takes three calls on two managers: GameManager pauses the game, then gamplaymanager
    // is given the play panel to leave and the pause panel to open. Nothing happens unless both
    // managers are still there, so the game is not paused without a panel to resume from.
    SceneUi::Button(ui.inPlay, "PauseButton", [gameRef, managerRef, pauseRef, inPlayRef] {
        if (!gameRef || !managerRef) return;
        gameRef->gamepause();
        managerRef->OtherMenu(inPlayRef.get());
        managerRef->OtherMenuopen(pauseRef.get());
    });
    // The label sits in a holder of its own because the controller receives both, the holder as
    // timerObj and the text as timer.
    engine::SceneObject* timerHolder = ui.inPlay->createChild("TimerHolder");
    engine::Text* timer = SceneUi::Label(timerHolder, "Timer", "00:00");
    engine::Text* objective = SceneUi::Label(ui.inPlay, "Objective");
    objective->object()->addComponent<MissionObjectiveText>();
    engine::Text* briefing = SceneUi::Label(ui.inPlay, "Briefing", data.briefing);
    briefing->object()->addComponent<TypeWriter>()->letterPause = 0.02f;
    ui.parkingFill = ui.inPlay->createChild("ParkingFill");
    ui.parkingFill->addComponent<engine::UiRect>();
    MissionUi::Decoration(ui.parkingFill, 0.f);

    // These handlers are given the pause panel because it is the Menu1 on screen when they are
    // clicked.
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
    // The HUD is the default menu of the controller's panel system and is also given to
    // GameManager as its gameplay menu, so both refer to the same panel.
    ui.hud = SceneUi::DirectPanel(canvas, "HudPanel", true);
    Menu* levelClear = SceneUi::Panel(canvas, "LevelClearPanel");
    Menu* gameOver = SceneUi::Panel(canvas, "GameOverPanel");
    ui.controllerMenus->defaultMenu = ui.hud;
    game->Levelclear_menu = levelClear;
    game->GameOver_Menu = gameOver;
    game->gameplaymenu = ui.hud;
    // The last mission has no successor. The scene that follows it in the build is "LoadScreen",
    // not another level.
    if (!lastMission)
        SceneUi::Button(levelClear->object(), "NextButton",
                        Bind(manager, &gamplaymanager::Next, static_cast<Menu1*>(nullptr)));
    // Both end panels offer the same three ways out. They are Menu panels, so there is no Menu1 to
    // hand over and the handlers get a typed null.
    for (Menu* panel : {levelClear, gameOver}) {
        SceneUi::Button(panel->object(), "ReplayButton",
                        Bind(manager, &gamplaymanager::Replay, static_cast<Menu1*>(nullptr)));
        SceneUi::Button(panel->object(), "MainMenuButton",
                        Bind(manager, &gamplaymanager::Mainmenu, static_cast<Menu1*>(nullptr)));
        SceneUi::Button(panel->object(), "LevelSelectButton",
                        Bind(game, &GameManager::GoToLevelSelectionMenu));
    }
    ui.blackImage = canvas->createChild("BlackImage");
    ui.blackImage->addComponent<engine::UiRect>();
    MissionUi::Decoration(ui.blackImage);
    ui.blackImage->addComponent<engine::Animator>();

    // The controller's pausePanel is the HUD as well. The real pause panel is a Menu1 and is run
    // by gamplaymanager, so it is not the controller's to open.
    control->menuManager = ui.controllerMenus;
    control->gameplayPanel = ui.hud;
    control->levelClearPanel = levelClear;
    control->gameOverPanel = gameOver;
    control->pausePanel = ui.hud;
    control->timerObj = timerHolder;
    control->timer = timer;
    return ui;
}

// Adds the stick and three buttons to the play panel for the jet ski and boat missions. It runs
// before the course is loaded, so no craft can be bound here.
void BuildWaterControls(engine::SceneObject* inPlay) {
    engine::SceneObject* stick = inPlay->createChild("JoyStick");
    auto* rect = stick->addComponent<engine::UiRect>();
    // Anchors and pivot all lie at (0, 0), so the offset of 40 by 40 runs from that corner of the
    // panel to the same corner of the stick.
    rect->anchorMin = rect->anchorMax = {0.f, 0.f};
    rect->pivot = {0.f, 0.f};
    rect->anchoredPosition = {40.f, 40.f};
    rect->sizeDelta = {220.f, 220.f};
    stick->addComponent<engine::Image>();
    engine::SceneObject* knob = stick->createChild("Knob");
    knob->addComponent<engine::UiRect>()->sizeDelta = {80.f, 80.f};
    MissionUi::Decoration(knob);
    stick->addComponent<JoyStick>();
    // Wraps an action so that the craft is looked up at each click and not when the button is
    // made. A click while there is no JetSki in the scene does nothing. The action is captured by
    // value because the parameter is gone once the wrapper returns, and the lambdas passed in must
    // capture nothing to convert to a plain function pointer.
    auto craft = [](void (*action)(JetSki&)) {
        return [action] {
            if (JetSki* ski = engine::engine().findFirst<JetSki>()) action(*ski);
        };
    };
    SceneUi::Button(inPlay, "ForwardButton", craft([](JetSki& s) { s.Move(true); }));
    SceneUi::Button(inPlay, "ReverseButton", craft([](JetSki& s) { s.Move(false); }));
    SceneUi::Button(inPlay, "StopButton", craft([](JetSki& s) { s.StopMoving(); }));
}

/// The rescue's guard, whose weapon the opening hides.
HiderInTime* BuildGuard(engine::Scene& scene, const engine::Vec3& at) {
    engine::SceneObject* guard = scene.createObject("Guard");
    guard->setPosition(at);
    auto* anim = guard->addComponent<engine::Animator>();
    // The weapon below is shown only in the state "Aim", so renaming this state means changing
    // shownInStates too.
    anim->addState("Aim", 2.f);
    anim->addState("Idle", 2.f);
    anim->addTransition({"Aim", "Idle", {}, 0.2f, true});
    engine::SceneObject* weapon = guard->createChild("Weapon");
    weapon->setLocalPosition({0.3f, 1.2f, 0.4f});
    weapon->setLocalScale({0.1f, 0.1f, 0.6f});
    auto* mesh = weapon->addComponent<engine::MeshRenderer>();
    mesh->mesh = engine::meshes::box();
    mesh->material = engine::makeMaterial("rifle", engine::Color{0.1f, 0.1f, 0.1f, 1.f});
    auto* visibility = weapon->addComponent<platform::WeaponVisibility>();
    visibility->shownInStates = {"Aim"};
    // The animator belongs to the guard, the weapon's parent, so it has to be handed over
    // explicitly.
    visibility->animator = anim;
    // The hider is placed on the weapon and not on the guard, so it is the weapon alone that the
    // caller gets to hide.
    return weapon->addComponent<HiderInTime>();
}

// Finds the first root with exactly this name, or null. Objects nested below a root are not
// searched, so the spawner, camera, start point and pickup zone must be top-level objects in the
// mission file.
engine::SceneObject* RootNamed(const engine::Scene& scene, std::string_view name) {
    for (const auto& root : scene.roots())
        if (root->name() == name) return root.get();
    return nullptr;
}

// Lets the opening be placed even when the file leaves out the named object, by using the position
// the caller supplies.
engine::Vec3 PositionOf(const engine::Scene& scene, std::string_view name,
                        const engine::Vec3& otherwise) {
    const engine::SceneObject* o = RootNamed(scene, name);
    return o ? o->position() : otherwise;
}

// The opening clip and what it shows need an animator's states, which scene data cannot
// give yet, so the opening is built here around the objects of the file.
void BuildOpening(engine::Scene& scene, const MissionData& data, GamePlayControl* control,
                  const MissionUiParts& ui, engine::SceneObject* playCamera) {
    // Without an opening the controller's animatedMission is left alone and no second camera is
    // made.
    if (data.opening == MissionData::Opening::None) return;
    const engine::Vec3 start = PositionOf(scene, "PlayerStart", engine::Vec3(0.f));
    control->animatedMission = true;
    engine::SceneObject* openingCamera = scene.createObject("OpeningCamera");
    openingCamera->addComponent<engine::Camera>();
    // The camera is placed relative to the player's start: a start of (10, 0, 5) puts it at (22,
    // 6, -7).
    openingCamera->setPosition(start + engine::Vec3(12.f, 6.f, -12.f));
    engine::SceneObject* holder = scene.createObject("AnimationControl");
    auto* animation = holder->addComponent<AnimationControl>();
    // Camera1 serves the opening and Camera2 is the play camera, which is null when the file has
    // no root named "Main Camera".
    animation->Camera1 = openingCamera;
    animation->Camera2 = playCamera;
    // The field names mislead here: GamePlayControl receives the HUD panel, not the controller,
    // and gameMenuManager receives the canvas, the object that carries the GameMenuManager
    // component.
    animation->GamePlayControl = ui.hud;
    animation->gameMenuManager = ui.canvas;
    auto* sequence = holder->addComponent<OpeningSequence>();
    sequence->control = animation;
    sequence->seconds = 3.f;
    if (data.opening == MissionData::Opening::Guard) {
        // The guard stands beside the pickup zone, or beside the player's start when there is no
        // such zone. A zone at (20, 0, 30) puts him at (17, 0, 32).
        sequence->guardWeapon = BuildGuard(
            scene, PositionOf(scene, "PickupZone", start) + engine::Vec3(-3.f, 0.f, 2.f));
        // Half of the sequence's 3 seconds, so the weapon is hidden while the opening is still
        // running. Keep it below that length if either value changes.
        sequence->hideAfter = 1.5f;
    }
    if (data.opening == MissionData::Opening::Valet) {
        // The flag is set on both the animation and the sequence, since each has its own field for
        // it.
        animation->valetMission = true;
        sequence->valet = true;
        engine::SceneObject* traffic = scene.createObject("ValetCar");
        traffic->setPosition(start + engine::Vec3(4.f, 0.f, 6.f));
        Marker(traffic, engine::meshes::box(), {1.9f, 1.3f, 4.6f}, engine::makeMaterial("car"));
        engine::SceneObject* owner = scene.createObject("OwnerCar");
        owner->setPosition(start + engine::Vec3(-4.f, 0.f, 6.f));
        Marker(owner, engine::meshes::box(), {1.9f, 1.3f, 4.6f}, engine::makeMaterial("car"));
        // The owner's car starts hidden while the car at the other side is visible. Both are 6
        // units along z from the start, 4 to either side, and the valet stands 2 units from the
        // visible one.
        owner->setActive(false);
        engine::SceneObject* valet = scene.createObject("Valet");
        valet->setPosition(start + engine::Vec3(2.f, 0.f, 6.f));
        Marker(valet, engine::meshes::capsule(), {0.5f, 0.9f, 0.5f}, engine::makeMaterial("valet"));
        animation->trafficCar = traffic;
        animation->OriginalCar = owner;
        animation->valetObject = valet;
    }
}

}  // namespace

// Goes through CraftTemplate, so the result can be a template that refuses the level instead of a
// craft. The boat's template behaves the same way.
engine::ObjectTemplate MissionScene::JetSkiTemplate() {
    return CraftTemplate(VehicleTemplates::kJetSki);
}

engine::ObjectTemplate MissionScene::BoatTemplate() {
    return CraftTemplate(VehicleTemplates::kBoat);
}

void MissionScene::Build(engine::Scene& scene) {
    // Build index 5 becomes mission 3 and reads mission03.json. An index below the first mission
    // is taken as mission 0.
    const int mission =
        scene.buildIndex() >= kFirstMissionIndex ? scene.buildIndex() - kFirstMissionIndex : 0;
    const std::string path = MissionData::PathFor(mission);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // A file that does not open leaves the text empty. Load is still called, because it is the one
    // that adds the LevelRefusal.
    if (in) {
        text << in.rdbuf();
    } else {
        engine::Log::error("{} ({}): the mission file could not be opened; back to the menu", path,
                           scene.name());
    }
    Load(scene, text.str(), path + " (" + scene.name() + ")", mission);
}

// Returns the number of problems found, with 0 meaning none. It can be given text from any source,
// as it does not touch the file itself; the label is used only in log lines.
int MissionScene::Load(engine::Scene& scene, std::string_view text, const std::string& label,
                       int mission) {
    // Must come before loadObjects below, which creates the game's own components from the file.
    RegisterGameComponents();
    // The last argument turns exceptions off, so bad JSON gives a discarded value to test instead
    // of a throw.
    nlohmann::json document = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        // Build has already logged a file that did not open, and its text arrives here empty, so a
        // second message is left out.
        if (!text.empty())
            engine::Log::error("{}: not valid mission data; back to the menu", label);
        // A mission that cannot be built would leave the player on an empty screen.
        scene.createObject("LevelRefusal")->addComponent<LevelRefusal>();
        return 1;
    }
    int errors = 0;
    const MissionData data = MissionData::Read(document, label, errors);
    // The file's number serves only as a cross-check and counts from 0. On a mismatch the number
    // passed in is used and the mission still loads.
    if (data.mission >= 0 && data.mission != mission) {
        engine::Log::error("{}: mission, field 'number': {} is not this mission's number; ignored",
                           label, data.mission);
        ++errors;
    }
    // With 29 missions this is true for mission 28.
    const bool lastMission = mission == SceneNames::kLevelCount - 1;

    engine::SceneObject* controlObject = scene.createObject("GamePlayControl");
    auto* control = controlObject->addComponent<GamePlayControl>();
    // The countdown settings come from the mission block, so they are set here and not by the
    // scene file.
    control->levelTime = data.levelTime;
    control->timedLevel = data.timed;
    MissionUiParts ui = BuildUi(scene, data, control, lastMission);
    if (data.OnWater()) BuildWaterControls(ui.inPlay);
    // Adds the course to a scene that already holds the controller and the UI. Bad objects raise
    // the count but do not stop the mission.
    errors += engine::SceneFile::loadObjects(document, label, scene).errors;

    engine::SceneObject* rules = scene.createObject("MissionRules");
    // The reward is tied to the number passed in, not to the one in the file, which may be absent
    // or wrong.
    rules->addComponent<MissionCashReward>()->mission = mission;
    auto* choice = rules->addComponent<MissionVehicleChoice>();
    // Both the name and the component have to match. A root called "PlayerControl" without that
    // component counts as missing.
    engine::SceneObject* spawnObject = RootNamed(scene, "PlayerControl");
    auto* spawn = spawnObject ? spawnObject->getComponent<PlayerControl>() : nullptr;
    if (!spawn) {
        engine::Log::error("{}: no PlayerControl to spawn the player; back to the menu", label);
        scene.createObject("LevelRefusal")->addComponent<LevelRefusal>();
        // The UI and the loaded objects stay in the scene. The added LevelRefusal is what sends
        // the player back to the menu.
        return errors + 1;
    }
    // On water the whole vehicle list is replaced by a single craft. Other kinds keep the list the
    // spawner already has.
    if (data.kind == MissionData::Kind::JetSki)
        spawn->playerCar = {JetSkiTemplate()};
    else if (data.kind == MissionData::Kind::Boat)
        spawn->playerCar = {BoatTemplate()};
    // Runs after the replacement above, so the names line up one to one with the templates the
    // spawner will use.
    for (const auto& t : spawn->playerCar) choice->models.push_back(t.name);
    engine::SceneObject* camera = RootNamed(scene, "Main Camera");
    // Comes last because it needs the camera, start point and pickup zone from the file, along
    // with the HUD and controller made earlier.
    BuildOpening(scene, data, control, ui, camera);
    return errors;
}
