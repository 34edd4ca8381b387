#include "game/scenes/MissionScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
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
#include "game/mission/CheckPoints.h"
#include "game/mission/CheckPointsControl.h"
#include "game/mission/Checkpoint.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/FireworkScript.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/HiderInTime.h"
#include "game/mission/LevelClear.h"
#include "game/mission/MissionObjectiveText.h"
#include "game/mission/PlayerControl.h"
#include "game/mission/Ring.h"
#include "game/mission/TypeWriter.h"
#include "game/scenes/MissionData.h"
#include "game/scenes/MissionUi.h"
#include "game/scenes/OpeningSequence.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/state/SceneNames.h"
#include "platform/character/WeaponVisibility.h"
#include "platform/vehicle/FollowCamera.h"

using SceneUi::Bind;

namespace {

constexpr int kFirstMissionIndex = 2;

void BuildCraft(engine::SceneObject& root, bool boat) {
    root.setTag("Player");
    engine::SceneObject* hull = root.createChild("Hull");
    hull->setTag("PlayerCar");
    hull->addComponent<engine::BoxCollider>(boat ? engine::Vec3(2.2f, 1.f, 5.f)
                                                 : engine::Vec3(1.f, 0.6f, 2.6f));
    auto* body = root.addComponent<engine::RigidBody>(boat ? 4.f : 1.f);
    body->setFreezeRotation(true);
    root.addComponent<engine::AudioSource>()->loop = true;
    auto* effects = root.createChild("Effects")->addComponent<engine::AudioSource>();
    auto* firework = root.addComponent<FireworkScript>();
    firework->sound = {engine::makeClip("firework-1", 1.2f), engine::makeClip("firework-2", 1.6f)};
    auto* craft = root.addComponent<JetSki>();
    craft->minY = 0.f;
    craft->maxSpeed = boat ? 40.f : 60.f;
    craft->maxSpeedAngle = boat ? 2.f : 1.f;
    craft->jumpForce = boat ? 0.f : 450.f;
    craft->sizeFactor = 1.f;
    craft->isBoat = boat;
    craft->jumpSound = engine::makeClip("jetski-jump", 0.6f);
    craft->hitSound = engine::makeClip("jetski-splash", 0.8f);
    craft->effectAudio = effects;
    root.addComponent<CraftEvents>();
}

engine::SceneObject* Zone(engine::SceneObject* parent, const std::string& name,
                          const engine::Vec3& at, const engine::Vec3& size) {
    engine::SceneObject* o = parent->createChild(name);
    o->setPosition(at);
    o->addComponent<engine::BoxCollider>(size)->setTrigger(true);
    return o;
}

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

    // The in-level managers of the mission family and their panels.
    engine::SceneObject* managers = scene.createObject("gamplaymanager");
    auto* manager = managers->addComponent<gamplaymanager>();
    auto* game = managers->addComponent<GameManager>();
    managers->addComponent<engine::AudioSource>();
    game->Manager = manager;
    Menu1* inPlay = MissionUi::Panel(canvas, "InPlayPanel", 0.25f);
    // Opened while the game is frozen: it must animate in no time.
    Menu1* pause = MissionUi::Panel(canvas, "PausePanel", 0.f);
    Menu1* loading = MissionUi::Panel(canvas, "LoadingPanel", 0.f);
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
    ui.blackImage = canvas->createChild("BlackImage");
    ui.blackImage->addComponent<engine::UiRect>();
    MissionUi::Decoration(ui.blackImage);
    ui.blackImage->addComponent<engine::Animator>();

    control->menuManager = ui.controllerMenus;
    control->gameplayPanel = ui.hud;
    control->levelClearPanel = levelClear;
    control->gameOverPanel = gameOver;
    control->pausePanel = ui.hud;
    control->timerObj = timerHolder;
    control->timer = timer;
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
}

void BuildDestinations(engine::SceneObject* spawn, const std::vector<engine::Vec3>& points) {
    auto material = engine::makeMaterial("destination", engine::Color{1.f, 0.8f, 0.f, 0.6f});
    DestinationScript* previous = nullptr;
    for (std::size_t i = 0; i < points.size(); ++i) {
        engine::SceneObject* d =
            Zone(spawn, "Destination" + std::to_string(i), points[i], {8.f, 4.f, 8.f});
        Marker(d, engine::meshes::cylinder(), {8.f, 0.2f, 8.f}, material);
        auto* script = d->addComponent<DestinationScript>();
        if (previous) previous->next = d;
        previous = script;
    }
}

LevelClear* FinishZone(engine::Scene& scene, const char* name, const engine::Vec3& at,
                       const MissionUiParts& ui) {
    engine::SceneObject* zone = scene.createObject(name);
    zone->setPosition(at);
    zone->addComponent<engine::BoxCollider>(engine::Vec3(8.f, 4.f, 8.f))->setTrigger(true);
    Marker(zone, engine::meshes::box(), {8.f, 0.1f, 8.f},
           engine::makeMaterial("parking", engine::Color{0.f, 0.6f, 1.f, 0.5f}));
    auto* clear = zone->addComponent<LevelClear>();
    clear->parkingImage = ui.parkingFill;
    clear->blackImage = ui.blackImage;
    clear->oneWay = true;
    return clear;
}

void BuildGates(engine::Scene& scene, const MissionData& data, const MissionUiParts& ui) {
    engine::SceneObject* courseObject = scene.createObject("Gates");
    auto* course = courseObject->addComponent<CheckPoints>();
    course->greenMaterial = engine::makeMaterial("gate-green", engine::Color::green());
    course->RedMaterial = engine::makeMaterial("gate-red", engine::Color{1.f, 0.f, 0.f, 1.f});
    for (std::size_t i = 0; i < data.gates.size(); ++i) {
        engine::SceneObject* gate = courseObject->createChild("Gate" + std::to_string(i));
        gate->setPosition(data.gates[i]);
        Marker(gate, engine::meshes::box(), {10.f, 5.f, 0.5f}, course->RedMaterial);
        engine::SceneObject* trigger = Zone(gate, "Trigger", data.gates[i], {10.f, 5.f, 4.f});
        trigger->addComponent<Checkpoint>();
        course->checkPoints.emplace_back(gate);
        engine::SceneObject* icon = ui.inPlay->createChild("GateIcon" + std::to_string(i));
        icon->addComponent<engine::UiRect>()->sizeDelta = {24.f, 24.f};
        MissionUi::Decoration(icon);
        course->checkPointsIcons.emplace_back(icon);
    }
    course->levelClear =
        FinishZone(scene, "FinishZone", data.finish.value_or(engine::Vec3(0.f, 0.f, 200.f)), ui)
            ->object();
}

void BuildRings(engine::Scene& scene, const MissionData& data) {
    engine::SceneObject* rings = scene.createObject("Rings");
    rings->addComponent<CheckPointsControl>();
    auto material = engine::makeMaterial("ring", engine::Color{1.f, 0.85f, 0.f, 1.f});
    for (std::size_t i = 0; i < data.rings.size(); ++i) {
        engine::SceneObject* ring =
            Zone(rings, "Ring" + std::to_string(i), data.rings[i], {6.f, 6.f, 2.f});
        Marker(ring, engine::meshes::ring(), {6.f, 6.f, 6.f}, material);
        ring->addComponent<engine::AudioSource>();
        auto* r = ring->addComponent<Ring>();
        r->clearSFX = {engine::makeClip("ring-1", 0.5f), engine::makeClip("ring-2", 0.5f)};
        r->mat = material;
    }
}

/// A pickup zone (the hostage or the patient), then the drop-off that clears the mission.
void BuildPickup(engine::Scene& scene, const MissionData& data, const MissionUiParts& ui) {
    const bool rescue = data.kind == MissionData::Kind::Rescue;
    engine::SceneObject* courseObject = scene.createObject("PickupCourse");
    auto* course = courseObject->addComponent<CheckPoints>();
    engine::SceneObject* pickup = scene.createObject("PickupZone");
    pickup->setPosition(data.pickup.value_or(engine::Vec3(0.f, 0.f, 60.f)));
    pickup->addComponent<engine::BoxCollider>(engine::Vec3(8.f, 4.f, 8.f))->setTrigger(true);
    auto* zone = pickup->addComponent<LevelClear>();
    zone->parkingImage = ui.parkingFill;
    zone->blackImage = ui.blackImage;
    zone->checkPointObject = courseObject;
    zone->rescueMission = rescue;
    zone->ambulanceMission = !rescue;
    engine::SceneObject* person = scene.createObject(rescue ? "Hostage" : "Patient");
    person->setPosition(pickup->position() + engine::Vec3(3.f, 0.f, 0.f));
    Marker(person, engine::meshes::capsule(), {0.5f, 0.9f, 0.5f}, engine::makeMaterial("person"));
    if (rescue) {
        // The hostage rides along once picked up.
        engine::SceneObject* passenger = scene.createObject("RescuedPassenger");
        passenger->setActive(false);
        zone->sittingBackObject = passenger;
    } else {
        zone->pickUpPatient = person;
    }
    course->checkPoints.emplace_back(pickup);
    course->levelClear =
        FinishZone(scene, "DropOffZone", data.finish.value_or(engine::Vec3(0.f, 0.f, 120.f)), ui)
            ->object();
}

/// The rescue's guard, whose weapon the opening hides.
HiderInTime* BuildGuard(engine::Scene& scene, const engine::Vec3& at) {
    engine::SceneObject* guard = scene.createObject("Guard");
    guard->setPosition(at);
    auto* anim = guard->addComponent<engine::Animator>();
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
    visibility->animator = anim;
    return weapon->addComponent<HiderInTime>();
}

void BuildOpening(engine::Scene& scene, const MissionData& data, GamePlayControl* control,
                  const MissionUiParts& ui, engine::SceneObject* playCamera) {
    if (data.opening == MissionData::Opening::None) return;
    control->animatedMission = true;
    engine::SceneObject* openingCamera = scene.createObject("OpeningCamera");
    openingCamera->addComponent<engine::Camera>();
    openingCamera->setPosition(data.start + engine::Vec3(12.f, 6.f, -12.f));
    engine::SceneObject* holder = scene.createObject("AnimationControl");
    auto* animation = holder->addComponent<AnimationControl>();
    animation->Camera1 = openingCamera;
    animation->Camera2 = playCamera;
    animation->GamePlayControl = ui.hud;
    animation->gameMenuManager = ui.canvas;
    auto* sequence = holder->addComponent<OpeningSequence>();
    sequence->control = animation;
    sequence->seconds = 3.f;
    if (data.opening == MissionData::Opening::Guard) {
        sequence->guardWeapon =
            BuildGuard(scene, data.pickup.value_or(data.start) + engine::Vec3(-3.f, 0.f, 2.f));
        sequence->hideAfter = 1.5f;
    }
    if (data.opening == MissionData::Opening::Valet) {
        animation->valetMission = true;
        sequence->valet = true;
        engine::SceneObject* traffic = scene.createObject("ValetCar");
        traffic->setPosition(data.start + engine::Vec3(4.f, 0.f, 6.f));
        Marker(traffic, engine::meshes::box(), {1.9f, 1.3f, 4.6f}, engine::makeMaterial("car"));
        engine::SceneObject* owner = scene.createObject("OwnerCar");
        owner->setPosition(data.start + engine::Vec3(-4.f, 0.f, 6.f));
        Marker(owner, engine::meshes::box(), {1.9f, 1.3f, 4.6f}, engine::makeMaterial("car"));
        owner->setActive(false);
        engine::SceneObject* valet = scene.createObject("Valet");
        valet->setPosition(data.start + engine::Vec3(2.f, 0.f, 6.f));
        Marker(valet, engine::meshes::capsule(), {0.5f, 0.9f, 0.5f}, engine::makeMaterial("valet"));
        animation->trafficCar = traffic;
        animation->OriginalCar = owner;
        animation->valetObject = valet;
    }
}

void BuildGround(engine::Scene& scene, bool water) {
    if (!water) {
        engine::SceneObject* terrain = scene.createObject("Terrain");
        terrain->setTag("Terrain");
        terrain->setPosition({0.f, -1.5f, 0.f});
        terrain->addComponent<engine::BoxCollider>(engine::Vec3(2000.f, 1.f, 2000.f));
        return;
    }
    // Open water at height 0, with a seabed well below the craft and a shore all round.
    engine::SceneObject* sea = scene.createObject("Water");
    sea->setTag("Water");
    sea->setLocalScale({600.f, 1.f, 600.f});
    auto* r = sea->addComponent<engine::MeshRenderer>();
    r->mesh = engine::meshes::plane();
    r->material = engine::makeMaterial("water", engine::Color{0.1f, 0.3f, 0.6f, 0.8f});
    engine::SceneObject* seabed = scene.createObject("Seabed");
    seabed->setPosition({0.f, -6.f, 0.f});
    seabed->addComponent<engine::BoxCollider>(engine::Vec3(600.f, 1.f, 600.f));
    const engine::Vec3 shores[] = {
        {0.f, 0.f, 300.f}, {0.f, 0.f, -60.f}, {150.f, 0.f, 120.f}, {-150.f, 0.f, 120.f}};
    const engine::Vec3 sizes[] = {
        {300.f, 6.f, 4.f}, {300.f, 6.f, 4.f}, {4.f, 6.f, 360.f}, {4.f, 6.f, 360.f}};
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* shore = scene.createObject("Shore" + std::to_string(i));
        shore->setTag("Terrain");
        shore->setPosition(shores[i]);
        shore->addComponent<engine::BoxCollider>(sizes[i]);
    }
}

}  // namespace

engine::ObjectTemplate MissionScene::JetSkiTemplate() {
    return {"JetSki", [](engine::SceneObject& root) { BuildCraft(root, false); }};
}

engine::ObjectTemplate MissionScene::BoatTemplate() {
    return {"Boat", [](engine::SceneObject& root) { BuildCraft(root, true); }};
}

void MissionScene::Build(engine::Scene& scene) {
    const int mission =
        scene.buildIndex() >= kFirstMissionIndex ? scene.buildIndex() - kFirstMissionIndex : 0;
    const MissionData data = MissionData::Load(MissionData::DefaultPath(), mission);
    const bool lastMission = mission == SceneNames::kLevelCount - 1;

    engine::SceneObject* camera = SceneUi::MainCamera(scene);
    auto* follow = camera->addComponent<platform::FollowCamera>();
    engine::SceneObject* controlObject = scene.createObject("GamePlayControl");
    auto* control = controlObject->addComponent<GamePlayControl>();
    control->levelTime = data.levelTime;
    control->timedLevel = data.timed;
    MissionUiParts ui = BuildUi(scene, data, control, lastMission);

    engine::SceneObject* rules = scene.createObject("MissionRules");
    rules->addComponent<MissionCashReward>()->mission = mission;
    auto* choice = rules->addComponent<MissionVehicleChoice>();

    BuildGround(scene, data.OnWater());
    engine::SceneObject* start = scene.createObject("PlayerStart");
    start->setPosition(data.start);
    start->setEulerAngles({0.f, data.startYaw, 0.f});
    engine::SceneObject* spawnObject = scene.createObject("PlayerControl");
    auto* spawn = spawnObject->addComponent<PlayerControl>();
    if (data.kind == MissionData::Kind::JetSki)
        spawn->playerCar = {JetSkiTemplate()};
    else if (data.kind == MissionData::Kind::Boat)
        spawn->playerCar = {BoatTemplate()};
    else
        spawn->playerCar = GarageVehicleTemplates();
    for (const auto& t : spawn->playerCar) choice->models.push_back(t.name);
    spawn->playerPosition = start;
    spawn->vehicleCamera = follow;
    if (data.OnWater()) BuildWaterControls(ui.inPlay);

    BuildDestinations(spawnObject, data.destinations);
    switch (data.kind) {
        case MissionData::Kind::Gates:
            BuildGates(scene, data, ui);
            break;
        case MissionData::Kind::Rings:
            BuildRings(scene, data);
            break;
        case MissionData::Kind::Rescue:
        case MissionData::Kind::Ambulance:
            BuildPickup(scene, data, ui);
            break;
        case MissionData::Kind::Valet:
            FinishZone(scene, "ParkingBay", data.finish.value_or(engine::Vec3(0.f, 0.f, 50.f)), ui);
            break;
        default:
            break;
    }
    BuildOpening(scene, data, control, ui, camera);
}
