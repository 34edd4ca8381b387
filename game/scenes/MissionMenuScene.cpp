/*
 * Assembles the mission family's menu: a set of panels on one canvas, a row of vehicles in the
 * world behind them, and one MenuManger that nearly all buttons call. Panels are created first,
 * because the buttons bind pointers to the panels they open. The parts that MenuManger works with
 * are gathered in local variables along the way and handed to it in one block at the end, before
 * the layout is applied. Lists such as the models and the mission graphics are filled in index
 * order, so a position in them identifies the vehicle or mission.
 */
#include "game/scenes/MissionMenuScene.h"

#include <iterator>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/frontend/Example.h"
#include "game/frontend/MenuManger.h"
#include "game/frontend/ModelSpecs.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/MissionUi.h"
#include "game/scenes/QualityMark.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/UiLayout.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/state/SceneNames.h"

using SceneUi::Bind;

namespace {
// Given to each panel except the loading panel, which gets 0.
constexpr float kPanelSeconds = 0.25f;
// The model row's prices in "Cash"; model 0 is free.
constexpr int kWorth[] = {0, 250, 500, 1000, 1500};

// Makes an empty named group with a rect. Callers keep the pointer to switch the group on or off,
// or hang a button below it so that the two belong together.
engine::SceneObject* Part(engine::SceneObject* parent, const char* name) {
    engine::SceneObject* o = parent->createChild(name);
    o->addComponent<engine::UiRect>();
    MissionUi::Decoration(o);
    return o;
}
}  // namespace

void BuildMissionMenuScene(engine::Scene& scene) {
    SceneUi::MainCamera(scene, {0.f, 1.5f, -6.f});
    AddAdService(scene);
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    engine::SceneObject* holder = scene.createObject("MenuManger");
    auto* menu = holder->addComponent<MenuManger>();
    // Shares the holder with MenuManger but is driven only by the two big-scene buttons.
    auto* example = holder->addComponent<Example>();

    engine::SceneObject* screen = canvas->createChild("MainMenuScreen");
    screen->addComponent<engine::UiRect>();
    auto* screenAnim = screen->addComponent<engine::Animator>();
    // Set at build time because this screen is the one the menu starts on.
    screenAnim->setBool("isOpen", true);
    // The main panel sits inside the animated screen object, while the other panels hang directly
    // from the canvas and so are not part of that screen.
    Menu1* main = MissionUi::Panel(screen, "MainPanel", kPanelSeconds);
    Menu1* models = MissionUi::Panel(canvas, "ModelsPanel", kPanelSeconds);
    Menu1* missions = MissionUi::Panel(canvas, "MissionsPanel", kPanelSeconds);
    Menu1* settings = MissionUi::Panel(canvas, "SettingsPanel", kPanelSeconds);
    Menu1* store = MissionUi::Panel(canvas, "StorePanel", kPanelSeconds);
    Menu1* loading = MissionUi::Panel(canvas, "LoadingPanel", 0.f);

    engine::SceneObject* m = main->object();
    SceneUi::Button(m, "PlayButton", Bind(menu, &MenuManger::ShowMenu, missions));
    SceneUi::Button(m, "ModelsButton", Bind(menu, &MenuManger::ShowMenu, models));
    SceneUi::Button(m, "SettingsButton", Bind(menu, &MenuManger::ShowMenu, settings));
    SceneUi::Button(m, "MoreAppsButton", Bind(menu, &MenuManger::MoreApps));
    SceneUi::Button(m, "QuitButton", Bind(menu, &MenuManger::Quit));
    // The loading-screen example: the large map through either loading scene.
    SceneUi::Button(m, "BigSceneButton", Bind(example, &Example::Loadlevel));
    SceneUi::Button(m, "BigSceneKeyButton", Bind(example, &Example::Loadlevel2));

    // The model row: the mission family's vehicles, one shown at a time on a showroom floor,
    // right of the menu column.
    engine::SceneObject* row = scene.createObject("Model");
    row->setPosition({1.8f, 0.f, 3.f});
    std::vector<engine::ObjectTemplate> vehicles = GarageVehicleTemplates();
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        // The prices have five entries but the vehicle list sets its own length. A vehicle past
        // the end takes the last price, so index 6 costs 1500 just as index 4 does.
        engine::SceneObject* model = row->createChild(vehicles[i].name);
        model->addComponent<ModelSpecs>()->Worth =
            i < std::size(kWorth) ? kWorth[i] : kWorth[std::size(kWorth) - 1];
        model->setEulerAngles({0.f, 35.f, 0.f});
        // The display model is numbered from 1 while the loop counts from 0, so the first vehicle
        // is built as number 1.
        BuildGarageDisplayModel(*model, static_cast<int>(i) + 1);
        // Just the first model starts visible. Models receives them in the same order as the row,
        // so the index in that list matches the index used for the price.
        model->setActive(i == 0);
        menu->Models.emplace_back(model);
    }
    engine::SceneObject* floor = scene.createObject("Floor");
    floor->setLocalScale({40.f, 1.f, 40.f});
    auto* floorLook = floor->addComponent<engine::MeshRenderer>();
    floorLook->mesh = engine::meshes::plane();
    floorLook->material = engine::makeMaterial("showroom-floor", {0.32f, 0.34f, 0.38f, 1.f});
    engine::SceneObject* mp = models->object();
    SceneUi::Button(mp, "PrevButton", Bind(menu, &MenuManger::Prev_Model));
    SceneUi::Button(mp, "NextButton", Bind(menu, &MenuManger::Next_Model));
    // LockGun holds the buy button and AcceptGun the accept button. The opening state fits model
    // 0, which is free: LockGun is hidden, AcceptGun is left on and the label reads "EQUIPPED".
    engine::SceneObject* lockGun = Part(mp, "LockGun");
    SceneUi::Button(lockGun, "BuyButton", Bind(menu, &MenuManger::BuyBtn));
    engine::SceneObject* acceptGun = Part(mp, "AcceptGun");
    SceneUi::Button(acceptGun, "AcceptButton", Bind(menu, &MenuManger::ShowMenu, main));
    engine::Text* worth = SceneUi::Label(mp, "WorthText", "EQUIPPED");
    lockGun->setActive(false);
    SceneUi::Button(mp, "BackButton", Bind(menu, &MenuManger::ShowMenu, main));
    SceneUi::Label(store->object(), "StoreText", "Not enough cash");
    // Closing the store acts on two objects, so it is written out as a lambda instead of a single
    // Bind. The captured references are tested at the moment of the click, each on its own, so a
    // missing manager does not stop the row from being shown again.
    SceneUi::Button(store->object(), "CloseButton",
                    [menuRef = engine::Ref<MenuManger>(menu), storeRef = engine::Ref<Menu1>(store),
                     rowRef = engine::Ref<engine::SceneObject>(row)] {
                        if (menuRef) menuRef->OtherMenu(storeRef.get());
                        if (rowRef) rowRef->setActive(true);
                    });

    // The mission list: one button and one lock graphic per mission.
    engine::SceneObject* list = missions->object();
    engine::SceneObject* entries = list->createChild("Missions");
    entries->addComponent<engine::UiRect>();
    // The index is zero-based everywhere except in the visible number: entry "Mission0" shows "1"
    // and passes 0 to Level_selected. GraphicArray gets one element per pass, so element i belongs
    // to mission i.
    for (int i = 0; i < SceneNames::kLevelCount; ++i) {
        engine::SceneObject* entry = entries->createChild("Mission" + std::to_string(i));
        entry->addComponent<engine::UiRect>();
        SceneUi::Button(entry, "Button", Bind(menu, &MenuManger::Level_selected, i));
        SceneUi::Label(entry, "Number", std::to_string(i + 1));
        menu->GraphicArray.emplace_back(Part(entry, "Graphic"));
    }
    // As with the model parts, the menu starts in the unlocked state: the lock image is hidden and
    // the group with the start button stays on.
    engine::SceneObject* lockImage = Part(list, "LockImage");
    engine::SceneObject* accept = Part(list, "AcceptBtn");
    SceneUi::Button(accept, "StartButton", Bind(menu, &MenuManger::Load_Level1));
    lockImage->setActive(false);
    SceneUi::Button(list, "BackButton", Bind(menu, &MenuManger::ShowMenu, main));

    engine::SceneObject* s = settings->object();
    // Each handler is named after the group its button sits in, not after the button: MuteButton
    // in "SoundOn" calls MenuManger::SoundOn, and UnmuteButton in "SoundOff" calls
    // MenuManger::SoundOff.
    engine::SceneObject* soundOn = Part(s, "SoundOn");
    SceneUi::Button(soundOn, "MuteButton", Bind(menu, &MenuManger::SoundOn));
    engine::SceneObject* soundOff = Part(s, "SoundOff");
    SceneUi::Button(soundOff, "UnmuteButton", Bind(menu, &MenuManger::SoundOff));
    // Each quality button's mark shows while its level is on; quality[k] sets level 2 - k.
    engine::Button* quality[] = {
        SceneUi::Button(s, "HighButton", Bind(menu, &MenuManger::High_Quality)),
        SceneUi::Button(s, "MediumButton", Bind(menu, &MenuManger::Med_Quality)),
        SceneUi::Button(s, "LowButton", Bind(menu, &MenuManger::Low_Quality))};
    // The array runs from high to low while levels run from low to high, hence the reversed index:
    // level 0 marks quality[2], the low button, and level 2 marks quality[0], the high one.
    for (int level = 0; level < 3; ++level) {
        engine::SceneObject* mark = quality[2 - level]->object()->createChild("Mark");
        mark->addComponent<engine::UiRect>();
        MissionUi::Decoration(mark);
        mark->addComponent<QualityMark>()->level = level;
    }
    SceneUi::Button(s, "BackButton", Bind(menu, &MenuManger::ShowMenu, main));

    SceneUi::Label(loading->object(), "LoadingText", "Loading...");

    // These pointers tie the manager to the objects built above. CurrentMenu has to be the main
    // panel, since that is the one inside the screen opened at the top.
    menu->StoreMenu = store;
    menu->Model = row;
    menu->CurrentMenu = main;
    menu->loading = loading;
    menu->LockImage = lockImage;
    menu->AcceptBtn = accept;
    menu->LockGun = lockGun;
    menu->AcceptGun = acceptGun;
    menu->soundOn = soundOn;
    menu->soundOFF = soundOff;
    menu->levelSelectionMenu = missions;
    menu->WorthText = worth;
    menu->mainMenuScreen = screen;
    UiLayout::Apply(canvas, "MissionMenu");
}
