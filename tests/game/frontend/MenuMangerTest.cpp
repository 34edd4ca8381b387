/*
 * Builds a mission menu with three models, mission graphics and sliding panels, then checks what
 * MenuManger does with the preferences, the shop, the sound and the loading of missions. Start-up
 * both reads and rewrites preferences, so tests store values before Open() and use the menu
 * through its static instance. Missions are counted from 0 while level scenes are counted from 1.
 * Loading goes through a separate loading scene, whose loader is asked what it is loading. The
 * last test checks a panel on its own.
 */
#include "game/frontend/MenuManger.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/frontend/MissionBuildFixture.h"
#include "game/frontend/ModelSpecs.h"
#include "game/scenes/MissionUi.h"
#include "game/scenes/SceneUi.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/PrefKeys.h"

namespace {

// Kept at file level because the scene builder receives only the scene. It is read when the scene
// is built, so it must be changed before Open().
bool setCurrent = true;

void BuildMenu(engine::Scene& scene) {
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    auto* menu = scene.createObject("MenuManger")->addComponent<MenuManger>();
    Menu1* main = MissionUi::Panel(canvas, "MainPanel", 0.25f);
    menu->levelSelectionMenu = MissionUi::Panel(canvas, "LevelSelection", 0.25f);
    menu->StoreMenu = MissionUi::Panel(canvas, "Store", 0.25f);
    menu->loading = MissionUi::Panel(canvas, "Loading", 0.25f);
    if (setCurrent) menu->CurrentMenu = main;
    engine::SceneObject* screen = canvas->createChild("MainScreen");
    screen->addComponent<engine::Animator>()->setBool("isOpen", true);
    menu->mainMenuScreen = screen;
    // The object name of each model is also the preference key that records ownership, so renaming
    // one here changes what the shop tests must store.
    engine::SceneObject* row = scene.createObject("Models");
    int worths[] = {0, 250, 400};
    const char* names[] = {"Hatchback", "Sedan", "Pickup"};
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject* m = row->createChild(names[i]);
        m->addComponent<ModelSpecs>()->Worth = worths[i];
        menu->Models.emplace_back(m);
    }
    menu->Model = row;
    // Creates the parts under the main panel's object; the tests look only at whether each one is
    // active.
    auto part = [&](const char* name) { return main->object()->createChild(name); };
    menu->LockImage = part("LockImage");
    menu->AcceptBtn = part("AcceptBtn");
    menu->LockGun = part("LockGun");
    menu->AcceptGun = part("AcceptGun");
    menu->soundOn = part("SoundOn");
    menu->soundOFF = part("SoundOff");
    for (int i = 0; i < SceneNames::kLevelCount; ++i)
        menu->GraphicArray.emplace_back(
            menu->levelSelectionMenu->object()->createChild("Graphic" + std::to_string(i)));
    menu->WorthText = SceneUi::Label(main->object(), "Worth");
    SceneUi::Button(main->object(), "Start", SceneUi::Bind(menu, &MenuManger::Load_Level1));
}

class MenuMangerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Undoes the change made by the test without a current panel, so the order of the tests
        // does not matter.
        setCurrent = true;
        eng.scenes().setBuild(missiontest::Build(BuildMenu));
    }
    // The instance is static and set by the menu itself, so it is read only after the scene has
    // opened and run a frame.
    MenuManger& Open() {
        eng.scenes().openNow(SceneNames::MainMenu);
        eng.runFrame();
        return *MenuManger::instance;
    }
    static bool Active(const engine::Ref<engine::SceneObject>& o) { return o->activeSelf(); }

    engine::LogCapture log;
    engine::Engine eng;
};

}  // namespace

TEST_F(MenuMangerTest, FirstStartOpensMissionsZeroAndOne) {
    // Leftover choices, which the start of the menu must reset to 0.
    eng.preferences().setInt(PrefKeys::MissionSelected, 9);
    eng.preferences().setInt(PrefKeys::GunSelected, 2);
    MenuManger& menu = Open();
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::levelscleared), 1);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::MissionSelected), 0);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::GunSelected), 0);
    // Opening switches off graphic 0 but leaves the two others checked here on; picking a mission
    // then leaves only its own graphic on among the first three.
    EXPECT_FALSE(Active(menu.GraphicArray[0]));
    EXPECT_TRUE(Active(menu.GraphicArray[1]));
    EXPECT_TRUE(Active(menu.GraphicArray[28]));
    // A mission is open when its number is not above the cleared count: with 1 stored, 0 and 1 can
    // be accepted and 2 shows the lock, though its graphic still appears.
    for (auto [mission, open] : {std::pair{0, true}, std::pair{1, true}, std::pair{2, false}}) {
        menu.Level_selected(mission);
        EXPECT_EQ(Active(menu.AcceptBtn), open) << mission;
        EXPECT_EQ(Active(menu.LockImage), !open) << mission;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(menu.GraphicArray[i]), i == mission);
    }
}

// The preference is a one-time request: it is set back to 0 when used, so the second opening
// starts on the main panel.
TEST_F(MenuMangerTest, LevelSelectOpensTheMissionListOnce) {
    eng.preferences().setInt(PrefKeys::LevelSelect, 1);
    MenuManger* menu = &Open();
    EXPECT_EQ(menu->CurrentMenu.get(), menu->levelSelectionMenu.get());
    EXPECT_TRUE(menu->levelSelectionMenu->isOpen());
    EXPECT_FALSE(menu->mainMenuScreen->getComponent<engine::Animator>()->getBool("isOpen"));
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::LevelSelect), 0);
    menu = &Open();
    EXPECT_EQ(menu->CurrentMenu->object()->name(), "MainPanel");
    EXPECT_TRUE(menu->CurrentMenu->isOpen());
    EXPECT_FALSE(menu->levelSelectionMenu->isOpen());
}

TEST_F(MenuMangerTest, WithoutACurrentPanelShowMenuDoesNothing) {
    // Leaves CurrentMenu null; both ways of showing a panel must then return without opening it or
    // making it current.
    setCurrent = false;
    MenuManger& menu = Open();
    menu.ShowMenu(menu.StoreMenu.get());
    EXPECT_FALSE(menu.StoreMenu->isOpen());
    EXPECT_FALSE(menu.CurrentMenu);
    menu.Showothermenu(menu.StoreMenu.get());
    EXPECT_FALSE(menu.StoreMenu->isOpen());
}

TEST_F(MenuMangerTest, BrowsingStopsAtBothEndsAndShowsOwnershipOrWorth) {
    eng.preferences().setInt("Sedan", 1);
    MenuManger& menu = Open();
    // Starting at 0, the steps reach 1, then 2, and stay at 2. The Sedan is marked as owned, so it
    // shows EQUIPPED where the Pickup shows its worth.
    for (auto [expected, text] : {std::pair{1, "EQUIPPED"}, std::pair{2, "400"},
                                  std::pair{2, "400"}, std::pair{2, "400"}}) {
        menu.Next_Model();
        EXPECT_EQ(menu.CurModel(), expected);
        EXPECT_EQ(eng.preferences().getInt(PrefKeys::GunSelected), expected);
        EXPECT_EQ(menu.WorthText->text, text);
        // Wrapping the literal in std::string makes this compare characters instead of two
        // pointers.
        EXPECT_EQ(Active(menu.AcceptGun), text == std::string("EQUIPPED"));
        EXPECT_EQ(Active(menu.LockGun), text != std::string("EQUIPPED"));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(menu.Models[i]), i == expected);
    }
    EXPECT_EQ(log.count("2"), 1);  // only the moving step logs
    // From 2 the three steps give 1, 0 and 0.
    for (int i = 0; i < 3; ++i) menu.Prev_Model();
    EXPECT_EQ(menu.CurModel(), 0);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::GunSelected), 0);
    // A worth of zero does not mean owned: the Hatchback shows its price until it is bought.
    EXPECT_EQ(menu.WorthText->text, "0");
}

// Buying needs cash of at least the worth: 0 covers 0, nothing covers 250 at first, and exactly
// 250 is enough.
TEST_F(MenuMangerTest, BuyingTakesWhatTheCashCoversElseOpensTheStore) {
    MenuManger& menu = Open();
    menu.BuyBtn();  // worth 0, no cash stored
    EXPECT_EQ(eng.preferences().getInt("Hatchback"), 1);
    EXPECT_EQ(menu.WorthText->text, "EQUIPPED");
    EXPECT_TRUE(Active(menu.AcceptGun));
    menu.Next_Model();
    menu.BuyBtn();  // worth 250
    EXPECT_EQ(eng.preferences().getInt("Sedan"), 0);
    // The row of models is hidden while the store is open.
    EXPECT_FALSE(Active(menu.Model));
    EXPECT_TRUE(menu.StoreMenu->isOpen());
    EXPECT_TRUE(menu.CurrentMenu->isOpen());  // the store opens on top
    eng.preferences().setInt(PrefKeys::Cash, 250);
    menu.BuyBtn();
    EXPECT_EQ(eng.preferences().getInt("Sedan"), 1);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::Cash), 250);  // buying spends nothing
}

// The method names describe the button pressed, not the result: SoundOn() mutes and shows the off
// icon, SoundOff() restores the volume.
TEST_F(MenuMangerTest, SoundSwitchForcesTheListenerVolumeEveryFrame) {
    MenuManger& menu = Open();
    menu.SoundOn();
    eng.runFrame();
    EXPECT_EQ(eng.listenerVolume(), 0.f);
    EXPECT_TRUE(Active(menu.soundOFF));
    EXPECT_FALSE(Active(menu.soundOn));
    // A volume set from elsewhere lasts only until the menu's next frame, which writes its own
    // value again.
    eng.setListenerVolume(1.f);
    eng.runFrame();
    EXPECT_EQ(eng.listenerVolume(), 0.f);
    menu.SoundOff();
    eng.runFrame();
    EXPECT_EQ(eng.listenerVolume(), 1.f);
    EXPECT_TRUE(Active(menu.soundOn));
}

TEST_F(MenuMangerTest, QualityLevelsAndQuit) {
    MenuManger& menu = Open();
    menu.Low_Quality();
    EXPECT_EQ(eng.qualityLevel(), 0);
    menu.Med_Quality();
    EXPECT_EQ(eng.qualityLevel(), 1);
    menu.High_Quality();
    EXPECT_EQ(eng.qualityLevel(), 2);
    menu.MoreApps();
    EXPECT_FALSE(eng.quitRequested());
    menu.Quit();
    EXPECT_TRUE(eng.quitRequested());
}

TEST_F(MenuMangerTest, TheChosenMissionStartsThreeSecondsLaterThroughTheLoadScreen) {
    MenuManger& menu = Open();
    menu.Level_selected(1);
    menu.Load_Level1();
    EXPECT_TRUE(menu.loading->isOpen());
    // Just short of the three-second delay the menu scene is still active; the loading panel is
    // already open.
    eng.runSeconds(2.9);
    EXPECT_EQ(eng.scenes().activeScene().name(), SceneNames::MainMenu);
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen, 30));
    // The slot follows the loader's background load of mission 1 ("Level2", build index 3).
    eng.runFrames(3);
    ASSERT_NE(MenuManger::async2.operation(), nullptr);
    EXPECT_EQ(MenuManger::async2.operation()->sceneName(), "Level2");
    // The loader holds the finished scene back until it is told to go on.
    KivLoadScreen::Instance()->ActivateScene();
    EXPECT_TRUE(missiontest::RunUntilScene(eng, "Level2"));
}

TEST_F(MenuMangerTest, LoadLevelLoadsByLevelNumber) {
    MenuManger& menu = Open();
    // Takes the level number itself, so 7 leads to Level7, whereas choosing mission 1 above led to
    // Level2.
    menu.LoadLevel(7);
    EXPECT_TRUE(log.contains("7"));
    EXPECT_TRUE(log.contains("Here I am"));
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen));
    eng.runFrames(3);
    EXPECT_EQ(KivLoadScreen::Instance()->CurrentOperation()->sceneName(), "Level7");
}

// An open panel is not yet a usable one: isOpen() is true as soon as it is set, but its button
// takes clicks only after the opening movement has ended, and stops as soon as closing begins.
TEST(Menu1Test, TakesInputOnlyWhileResting) {
    engine::Engine eng;
    engine::SceneObject* canvas = eng.createObject("Canvas");
    Menu1* panel = MissionUi::Panel(canvas, "Panel", 0.25f);
    engine::Button* button = SceneUi::Button(panel->object(), "Button", {});
    eng.runFrame();
    EXPECT_FALSE(button->canBeClicked());
    panel->setIsOpen(true);
    EXPECT_TRUE(panel->isOpen());
    eng.runFrames(5);  // opening
    EXPECT_FALSE(button->canBeClicked());
    eng.runSeconds(0.3);
    EXPECT_TRUE(button->canBeClicked());
    panel->setIsOpen(false);
    eng.runFrames(2);
    EXPECT_FALSE(button->canBeClicked());
}
