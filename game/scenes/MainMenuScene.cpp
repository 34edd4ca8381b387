/*
 * Builds the main menu and the free-roam maps. The menu is made wholly in code: display cars,
 * panels and buttons are created first and bound to one MainMenuManager, whose fields are then
 * filled with the finished objects. A free-roam map comes from a data file chosen by the scene's
 * name, and code adds the mini map, the camera views and a small pause menu only if that file was
 * parsed. Both apply their named layout after the UI is complete.
 */
#include "game/scenes/MainMenuScene.h"

#include <cctype>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"

#include "engine/core/Camera.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/frontend/FreeRoamMenu.h"
#include "game/frontend/MainMenuManager.h"
#include "game/frontend/StoreLinks.h"
#include "game/frontend/VehicleCaption.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/PlayerControl.h"
#include "game/scenes/CameraRigs.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/LevelRefusal.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/ScreenTools.h"
#include "game/scenes/UiLayout.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/state/SceneNames.h"
#include "game/util/AssetPath.h"
#include "game/util/SettingsFile.h"
#include "platform/vehicle/FollowCamera.h"

using SceneUi::Bind;

void BuildMainMenuScene(engine::Scene& scene) {
    SceneUi::MainCamera(scene, {0.f, 1.5f, -6.f});
    // The first scene of a run holds the ad service; a copy made on a later visit removes
    // itself.
    AddAdService(scene);

    // The garage turntable: one display model per vehicle.
    engine::SceneObject* garage = scene.createObject("Garage");
    engine::SceneObject* menuObject = scene.createObject("MainMenuManager");
    auto* audio = menuObject->addComponent<engine::AudioSource>();
    // Keeps the source silent when the scene comes up; the click sound is handed to the menu
    // separately, as clickSFX.
    audio->playOnEnable = false;
    auto* menu = menuObject->addComponent<MainMenuManager>();
    // The number of cars follows the shipped garage list, so a vehicle added there gets a display
    // model without a change here.
    const int carCount = static_cast<int>(VehicleTemplates::Shipped().Garage().size());
    // Names and display models count from 1 but the menu's list counts from 0: Car1 is cars[0].
    for (int n = 1; n <= carCount; ++n) {
        engine::SceneObject* car = garage->createChild("Car" + std::to_string(n));
        car->setEulerAngles({0.f, 35.f, 0.f});
        BuildGarageDisplayModel(*car, n);
        menu->cars.emplace_back(car);
    }
    engine::SceneObject* floor = garage->createChild("Floor");
    floor->setLocalScale({40.f, 1.f, 40.f});
    auto* floorLook = floor->addComponent<engine::MeshRenderer>();
    floorLook->mesh = engine::meshes::plane();
    floorLook->material = engine::makeMaterial("showroom-floor", {0.32f, 0.34f, 0.38f, 1.f});

    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    auto* switcher = canvas->addComponent<GameMenuManager>();
    Menu* mainPanel = SceneUi::Panel(canvas, "MainPanel");
    Menu* carPanel = SceneUi::Panel(canvas, "CarPanel");
    Menu* levelsPanel = SceneUi::Panel(canvas, "LevelsPanel");
    Menu* freeRoamPanel = SceneUi::Panel(canvas, "FreeRoamPanel");
    Menu* loadingPanel = SceneUi::Panel(canvas, "LoadingPanel");
    switcher->defaultMenu = mainPanel;

    engine::SceneObject* main = mainPanel->object();
    // The buttons are bound to the menu here, although its panel fields are set only near the end
    // of this function; a click must not arrive before that.
    SceneUi::Button(main, "PlayButton", Bind(menu, &MainMenuManager::Play));
    SceneUi::Button(main, "FreeRoamButton", Bind(menu, &MainMenuManager::FreeRoam));
    SceneUi::Button(main, "MoreAppsButton", Bind(menu, &MainMenuManager::MoreApps));
    SceneUi::Button(main, "RateUsButton", Bind(menu, &MainMenuManager::RateUs));

    // The garage; on the level path it is reached from the level list.
    engine::SceneObject* cars = carPanel->object();
    // The argument is the step through the cars: -1 for the previous one and 1 for the next.
    SceneUi::Button(cars, "PrevButton", Bind(menu, &MainMenuManager::ChangeCar, -1));
    SceneUi::Button(cars, "NextButton", Bind(menu, &MainMenuManager::ChangeCar, 1));
    auto* caption = cars->addComponent<VehicleCaption>();
    caption->menu = menu;
    caption->label = SceneUi::Label(cars, "VehicleName");
    // The names keep the order of the templates. The cars above are numbered from the garage list
    // instead, so the two lists have to agree in order and length for a caption to fit its car.
    for (const engine::ObjectTemplate& t : GarageVehicleTemplates())
        caption->names.push_back(t.name);
    engine::Button* select =
        SceneUi::Button(cars, "SelectButton", Bind(menu, &MainMenuManager::SelectCar));
    SceneUi::Button(cars, "BackButton", Bind(menu, &MainMenuManager::Back, true));
    engine::SceneObject* lock = cars->createChild("Lock");
    lock->addComponent<engine::UiRect>();
    lock->addComponent<engine::Image>();
    engine::Text* lockInfo = SceneUi::Label(lock, "LockInfo");
    // The lock starts hidden, with its image and label already in place; the menu receives it
    // below as lockImage.
    lock->setActive(false);

    engine::SceneObject* list = levelsPanel->object();
    engine::SceneObject* levels = list->createChild("Levels");
    levels->addComponent<engine::UiRect>();
    // Level numbers count from 1 in the entry's name, its label and the value given to
    // ChangeLevel. The entries are created in order under one parent, so level k is child k - 1 of
    // the object handed to the menu as levels.
    for (int k = 1; k <= SceneNames::kLevelCount; ++k) {
        // The entry's own image is the highlight; its button sits on a child.
        engine::SceneObject* entry = levels->createChild("Level" + std::to_string(k));
        entry->addComponent<engine::UiRect>();
        entry->addComponent<engine::Image>();
        SceneUi::Button(entry, "Button", Bind(menu, &MainMenuManager::ChangeLevel, k));
        SceneUi::Label(entry, "Number", std::to_string(k));
    }
    // This button calls the panel switcher and not the menu. The lambda holds engine references
    // and tests both, so a click does nothing once either object is gone.
    SceneUi::Button(list, "GarageButton",
                    [switcherRef = engine::Ref<GameMenuManager>(switcher),
                     panel = engine::Ref<Menu>(carPanel)] {
                        if (switcherRef && panel) switcherRef->ChangeMenu(panel.get());
                    });
    // The argument tells the launches apart: 0 starts from the level list, while 1 to 3 below
    // stand for Desert, Mountains and Valley, in the order in which GarageBuild lists the maps.
    SceneUi::Button(list, "StartButton", Bind(menu, &MainMenuManager::LaunchSelected, 0));
    SceneUi::Button(list, "BackButton", Bind(menu, &MainMenuManager::Back, true));

    engine::SceneObject* maps = freeRoamPanel->object();
    SceneUi::Button(maps, "DesertButton", Bind(menu, &MainMenuManager::LaunchSelected, 1));
    SceneUi::Button(maps, "MountainsButton", Bind(menu, &MainMenuManager::LaunchSelected, 2));
    SceneUi::Button(maps, "ValleyButton", Bind(menu, &MainMenuManager::LaunchSelected, 3));
    SceneUi::Button(maps, "BackButton", Bind(menu, &MainMenuManager::Back, true));

    engine::SceneObject* bar = loadingPanel->object()->createChild("LoadingBar");
    auto* barRect = bar->addComponent<engine::UiRect>();
    bar->addComponent<engine::Image>();
    // Zero width makes the bar start empty; the menu gets its rect as loadingBar.
    bar->setLocalScale({0.f, 1.f, 1.f});

    // The links are read each time this scene is built, so a later visit to the menu loads them
    // again.
    StoreLinks links = StoreLinks::Load(SettingsFile::DefaultPath());
    // From here on the menu receives the objects built above. A panel or widget added to this
    // scene that the menu must control needs its field set here too.
    menu->mainPanel = mainPanel;
    menu->carPanel = carPanel;
    menu->levelsPanel = levelsPanel;
    menu->freeRoamPanel = freeRoamPanel;
    menu->loadingPanel = loadingPanel;
    menu->menuManager = switcher;
    menu->loadingBar = barRect;
    menu->levels = levels;
    menu->selectButton = select;
    menu->lockImage = lock;
    menu->lockInfo = lockInfo;
    menu->clickSFX = engine::ClipSynth::named("click");
    menu->moreAppsUrl = links.moreApps;
    menu->rateUsUrl = links.rateUs;
    CameraRigs::AddShowroomCamera(scene);
    // Comes after all panels and their children have been created, so that the layout can find
    // them.
    UiLayout::Apply(canvas, "MainMenu");
}

void BuildFreeRoamScene(engine::Scene& scene) {
    // The maps are data: terrain, roads, ramps, water and props, a spawn and no mission.
    RegisterGameComponents();
    std::string name = scene.name();
    // The file names are in lower case: "Desert" loads levels/desert.json. The cast to unsigned
    // char is needed because std::tolower is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    engine::SceneFileResult result =
        engine::SceneFile::load(AssetPath("levels/" + name + ".json"), scene);
    // Without its data there is nothing to drive: back to the menu (the loader said why).
    if (!result.parsed) {
        // Returning here leaves the mini map, the views and the pause menu out. Only a file that
        // was not parsed ends this way; the error count in the result is not looked at.
        scene.createObject("LevelRefusal")->addComponent<LevelRefusal>();
        return;
    }
    AddFreeRoamMiniMap(scene);
    CameraRigs::AddFreeRoamViews(scene);

    // A pause button and Escape are the way back to the menu.
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    auto* menus = canvas->addComponent<GameMenuManager>();
    Menu* hud = SceneUi::Panel(canvas, "HudPanel", true);
    Menu* pause = SceneUi::Panel(canvas, "PausePanel");
    // The HUD is the panel shown by default; the pause panel is reached through FreeRoamMenu,
    // which is given the switcher and both panels below.
    menus->defaultMenu = hud;
    auto* menu = canvas->addComponent<FreeRoamMenu>();
    menu->menus = menus;
    menu->hudPanel = hud;
    menu->pausePanel = pause;
    SceneUi::Button(hud->object(), "PauseButton", Bind(menu, &FreeRoamMenu::Pause));
    SceneUi::Label(hud->object(), "Hint", "C: CAMERA   F: SCREENSHOT   ESC: PAUSE");
    SceneUi::Button(pause->object(), "ResumeButton", Bind(menu, &FreeRoamMenu::Resume));
    SceneUi::Button(pause->object(), "MainMenuButton", Bind(menu, &FreeRoamMenu::MainMenu));
    UiLayout::Apply(canvas, "FreeRoam");
}
