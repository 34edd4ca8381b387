/*
 * Builds the scenes around the missions (splash, two loading screens, a large driving map) and
 * joins them with the menu and mission builders into one ordered scene list. Each list entry pairs
 * a scene name with the function that fills that scene. The order is a contract, because
 * MissionScene works out its mission number from the scene's build index. The builders here share
 * a pattern: controls are made under one canvas, and UiLayout::Apply is called for that canvas
 * only once they exist.
 */
#include "game/scenes/MissionBuild.h"

#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/frontend/LoadingPercentage.h"
#include "game/frontend/LoadingPercentage1.h"
#include "game/frontend/LoadingPercentage2.h"
#include "game/frontend/PressAnyKeyToContinue.h"
#include "game/frontend/ProgressBar.h"
#include "game/frontend/TaptoContinue.h"
#include "game/frontend/gamplaymanager.h"
#include "game/frontend/movetonext.h"
#include "game/mission/PlayerControl.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/LoadScreenScene.h"
#include "game/scenes/MissionMenuScene.h"
#include "game/scenes/MissionScene.h"
#include "game/scenes/MissionUi.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/SliderFill.h"
#include "game/scenes/UiLayout.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/state/SceneNames.h"
#include "platform/vehicle/FollowCamera.h"

namespace {

// Returns the first root named "Canvas" and makes one only when there is none, so
// BuildMissionLoadScreen can add to a canvas that BuildLoadScreenScene already made. Only roots
// are checked, not objects nested below them.
engine::SceneObject* CanvasOf(engine::Scene& scene) {
    for (const auto& root : scene.roots())
        if (root->name() == "Canvas") return root.get();
    return SceneUi::Canvas(scene);
}

// The slider and ProgressBar sit on the same object, while the fill is a child that reaches the
// slider through a pointer. The slider therefore has to exist before the fill is wired. Its
// maximum of 100 makes a value of 25 a quarter of the bar.
void AddProgressBar(engine::SceneObject* parent) {
    engine::SceneObject* bar = parent->createChild("ProgressBar");
    bar->addComponent<engine::UiRect>()->sizeDelta = {600.f, 24.f};
    auto* slider = bar->addComponent<engine::Slider>();
    slider->maxValue = 100.f;
    bar->addComponent<ProgressBar>();
    engine::SceneObject* fill = bar->createChild("Fill");
    fill->addComponent<engine::UiRect>();
    MissionUi::Decoration(fill, 0.f);
    fill->addComponent<SliderFill>()->slider = slider;
}

template <typename Label>
void AddPercentage(engine::SceneObject* parent, const char* name) {
    engine::SceneObject* o = parent->createChild(name);
    o->addComponent<engine::UiRect>();
    MissionUi::Decoration(o, 0.f);
    // The right side of an assignment is evaluated first, so the Text is added to the object
    // before the Label component that writes to it.
    o->addComponent<Label>()->_MyText = o->addComponent<engine::Text>();
}

}  // namespace

void BuildSplashScene(engine::Scene& scene) {
    SceneUi::MainCamera(scene);
    // The first scene of a run holds the ad service.
    AddAdService(scene);
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    SceneUi::Label(canvas, "Title", "Missions");
    scene.createObject("Splash")->addComponent<movetonext>();
    engine::SceneObject* tap = canvas->createChild("TapToContinue");
    auto* target = tap->addComponent<TaptoContinue>();
    SceneUi::Button(tap, "Button", SceneUi::Bind(target, &TaptoContinue::LoadMenu));
    UiLayout::Apply(canvas, "Splash");
}

void BuildMissionLoadScreen(engine::Scene& scene) {
    BuildLoadScreenScene(scene);
    engine::SceneObject* panel = CanvasOf(scene)->find("LoadingPanel");
    // The bar and labels go straight onto the canvas when the base load screen has no
    // "LoadingPanel", so the scene still shows progress.
    if (!panel) panel = CanvasOf(scene);
    AddProgressBar(panel);
    AddPercentage<LoadingPercentage>(panel, "MenuPercentage");
    AddPercentage<LoadingPercentage1>(panel, "TapPercentage");
    AddPercentage<LoadingPercentage2>(panel, "LevelPercentage");
    UiLayout::Apply(CanvasOf(scene), "MissionLoadScreen");
}

void BuildPressToContinueScene(engine::Scene& scene) {
    SceneUi::MainCamera(scene);
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    // First below the canvas, so it is drawn behind the bar and the prompt.
    canvas->createChild("Backdrop")->addComponent<engine::UiRect>();
    AddProgressBar(canvas);
    engine::Text* prompt = SceneUi::Label(canvas, "Prompt", "Press any key to continue");
    prompt->object()->addComponent<PressAnyKeyToContinue>();
    UiLayout::Apply(canvas, "PressToContinue");
}

void BuildBigScene(engine::Scene& scene) {
    engine::SceneObject* camera = SceneUi::MainCamera(scene, {0.f, 4.f, -10.f});
    engine::SceneObject* terrain = scene.createObject("Terrain");
    terrain->setTag("Terrain");
    // Only the child "Ground" is scaled, so the collider on "Terrain" keeps the size given to it.
    // The drawn plane lies at world height -1.5 + 0.5 = -1, and the player starts at 0.5, which is
    // 1.5 above it.
    terrain->setPosition({0.f, -1.5f, 0.f});
    terrain->addComponent<engine::BoxCollider>(engine::Vec3(8000.f, 1.f, 8000.f));
    engine::SceneObject* ground = terrain->createChild("Ground");
    ground->setLocalPosition({0.f, 0.5f, 0.f});
    ground->setLocalScale({8000.f, 1.f, 8000.f});
    auto* groundLook = ground->addComponent<engine::MeshRenderer>();
    groundLook->mesh = engine::meshes::plane();
    groundLook->material = engine::makeMaterial("big-scene-ground", {0.35f, 0.5f, 0.28f, 1.f});
    engine::SceneObject* start = scene.createObject("PlayerStart");
    start->setPosition({0.f, 0.5f, 0.f});
    // The map has no mission file, so the spawner gets its vehicles, start point and follow camera
    // here instead of from scene data.
    auto* spawn = scene.createObject("PlayerControl")->addComponent<PlayerControl>();
    spawn->playerCar = GarageVehicleTemplates();
    spawn->playerPosition = start;
    spawn->vehicleCamera = camera->addComponent<platform::FollowCamera>();
    // A way back to the menu.
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    auto* manager = scene.createObject("gamplaymanager")->addComponent<gamplaymanager>();
    // The cast gives the null argument the type Menu1*, which a bare nullptr would not carry.
    // There is no Menu1 panel in this scene to pass.
    SceneUi::Button(
        canvas, "MainMenuButton",
        SceneUi::Bind(manager, &gamplaymanager::Mainmenu, static_cast<Menu1*>(nullptr)));
    UiLayout::Apply(canvas, "BigScene");
}

// Only the directory of the default path is kept, so "data/prefs.sqlite" would give
// "data/missions-prefs.sqlite".
std::filesystem::path MissionPreferencesPath() {
    return engine::Preferences::defaultPath().parent_path() / "missions-prefs.sqlite";
}

std::vector<engine::SceneDefinition> MissionBuild() {
    std::vector<engine::SceneDefinition> build;
    build.push_back({"Splash", BuildSplashScene, 1});
    build.push_back({SceneNames::MainMenu, BuildMissionMenuScene, 3});
    // All missions share one builder and differ only by position: m = 0 lands at build index 2 and
    // is named Level(1). Adding or removing a scene ahead of this loop shifts every mission, and
    // kFirstMissionIndex in MissionScene.cpp must change with it.
    for (int m = 0; m < SceneNames::kLevelCount; ++m)
        build.push_back({SceneNames::Level(m + 1), MissionScene::Build, 6});
    build.push_back({SceneNames::LoadScreen, BuildMissionLoadScreen, 1});
    build.push_back({SceneNames::LoadScreenPressToContinue, BuildPressToContinueScene, 1});
    build.push_back({SceneNames::BigScene, BuildBigScene, 12});
    return build;
}
