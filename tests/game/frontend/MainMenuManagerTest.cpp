/*
 * Drives the main menu scene through MainMenuManager's operations and its buttons, then reads back
 * the panels, highlights, stored preferences and the scene being loaded. The menu takes its state
 * from the preferences when it starts, so a test stores its values first and then calls Open(),
 * which loads the scene and runs one frame. Each Open() gives a new menu, and tests that loop over
 * cases rely on that. Two tests work without the fixture: one reads store links from settings
 * files, the other reopens a preferences database holding a value that cannot be read.
 */
#include "game/frontend/MainMenuManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/frontend/MenuTestBuild.h"
#include "game/frontend/StoreLinks.h"
#include "game/scenes/MainMenuScene.h"
#include "game/state/PrefKeys.h"
#include "platform/ads/AdNetwork.h"

namespace {

class MainMenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng.scenes().setBuild(menutest::Build("MainMenu", BuildMainMenuScene));
    }

    // Runs one frame after opening so that the menu's start-up work is done before a test looks at
    // it. Take the reference anew after each call, since opening replaces the scene.
    MainMenuManager& Open() {
        eng.scenes().openNow("MainMenu");
        eng.runFrame();
        return *eng.findFirst<MainMenuManager>();
    }
    // Paths are relative to the canvas, so panels are found by name even while they are not shown.
    engine::SceneObject* Find(const std::string& path) {
        return eng.findObject("Canvas")->find(path);
    }
    engine::Button* LevelButton(int k) {
        return Find("LevelsPanel/Levels/Level" + std::to_string(k) + "/Button")
            ->getComponent<engine::Button>();
    }
    // The highlight is the image on the level's own object, switched by its enabled flag; the
    // button is a child and is not affected.
    bool Highlighted(int k) {
        return Find("LevelsPanel/Levels/Level" + std::to_string(k))
            ->getComponent<engine::Image>()
            ->enabled();
    }
    // Collects the highlighted levels rather than testing one, so comparing with a single-element
    // list also proves that no other level is lit.
    std::vector<int> HighlightedLevels() {
        std::vector<int> out;
        for (int k = 1; k <= SceneNames::kLevelCount; ++k)
            if (Highlighted(k)) out.push_back(k);
        return out;
    }
    // Gives 0 when no vehicle is active, which matches no vehicle number, and fails the test if a
    // second one is active.
    int ShownCar() {
        int shown = 0;
        for (int n = 1; n <= 5; ++n) {
            if (eng.findObject("Garage")->find("Car" + std::to_string(n))->activeSelf()) {
                EXPECT_EQ(shown, 0) << "two vehicles on show";
                shown = n;
            }
        }
        return shown;
    }
    // Counts click sounds on the audio source of the menu object, so the count belongs to the menu
    // opened last.
    std::size_t Clicks() {
        return eng.findObject("MainMenuManager")
            ->getComponent<engine::AudioSource>()
            ->playHistory()
            .size();
    }

    // Must stay ahead of the engine: members are built in this order and destroyed in reverse, so
    // messages from start and shutdown are captured too.
    engine::LogCapture log;
    engine::Engine eng;
};

TEST_F(MainMenuManagerTest, FreshInstallUnlocksOneLevelAndOneVehicle) {
    MainMenuManager& menu = Open();
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::UnlockedLevels), 1);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::UnlockedCars), 1);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::Car), 1);
    // The menu writes defaults for the other keys but must leave this one absent.
    EXPECT_FALSE(eng.preferences().hasKey(PrefKeys::levelscleared));
    EXPECT_EQ(ShownCar(), 1);
    EXPECT_EQ(HighlightedLevels(), std::vector<int>{1});
    EXPECT_TRUE(menutest::Shown(menu.mainPanel.get()));
    EXPECT_FALSE(menutest::Shown(menu.levelsPanel.get()));

    // Level buttons take clicks only once their panel is shown, and only unlocked ones.
    EXPECT_FALSE(LevelButton(1)->canBeClicked());
    ASSERT_TRUE(Find("MainPanel/PlayButton")->getComponent<engine::Button>()->click());
    EXPECT_TRUE(LevelButton(1)->canBeClicked());
    for (int k = 2; k <= SceneNames::kLevelCount; ++k) EXPECT_FALSE(LevelButton(k)->click()) << k;
}

TEST_F(MainMenuManagerTest, StoredProgressChoosesTheHighlightedLevel) {
    struct Case {
        int unlocked;
        int chosen;
        const char* launched;
    };
    // Past the last entry the last level stays the choice; a damaged value falls back to 1.
    for (Case c : {Case{4, 4, "Level4"}, Case{29, 29, "Level29"}, Case{30, 29, "Level29"},
                   Case{-3, 1, "Level1"}}) {
        SCOPED_TRACE(c.unlocked);
        eng.preferences().setInt(PrefKeys::UnlockedLevels, c.unlocked);
        MainMenuManager& menu = Open();
        EXPECT_EQ(menu.CurrentLevel(), c.chosen);
        EXPECT_EQ(HighlightedLevels(), std::vector<int>{c.chosen});
        // Levels up to the chosen one are open. With 30 stored, the choice is held at 29 and all
        // buttons work; with -3 it becomes 1 and only the first does.
        for (int k = 1; k <= SceneNames::kLevelCount; ++k)
            EXPECT_EQ(LevelButton(k)->interactable, k <= c.chosen) << k;
        // The argument is a free-roam location; on the level path the launch goes to the
        // highlighted level.
        menu.LaunchSelected(0);
        EXPECT_EQ(menu.Operation()->sceneName(), c.launched);
        EXPECT_TRUE(menutest::RunUntilScene(eng, c.launched));
    }
}

TEST_F(MainMenuManagerTest, ChangeCarWrapsAndLocks) {
    struct Case {
        int unlockedCars;
        std::vector<int> steps;
        int car;
        const char* message;
        bool locked;
    };
    // Stepping starts at vehicle 1 and is not modular: anything below 1 lands on 5 and anything
    // above 5 lands on 1. A step of -7 gives -6 and so 5, where a modulo would give 4. The steps
    // 1, 1, 1, 3 visit 2, 3 and 4, then 7 lands on 1 with vehicle 4's text still showing. INT_MAX
    // added to 1 would overflow an int, and must still land on 1.
    const Case cases[] = {
        {1, {-1}, 5, "COMPLETE LEVEL 10 TO UNLOCK THIS VEHICLE", true},
        {5, {-1}, 5, "COMPLETE LEVEL 10 TO UNLOCK THIS VEHICLE", false},
        // Past the last vehicle lands on 1 and keeps the previous message.
        {1, {-1, 1}, 1, "COMPLETE LEVEL 10 TO UNLOCK THIS VEHICLE", false},
        {1, {1, 1, 1, 3}, 1, "COMPLETE LEVEL 7 TO UNLOCK THIS VEHICLE", false},
        {2, {1}, 2, "COMPLETE LEVEL 1 TO UNLOCK THIS VEHICLE", false},
        {2, {1, 1}, 3, "COMPLETE LEVEL 3 TO UNLOCK THIS VEHICLE", true},
        {1, {-7}, 5, "COMPLETE LEVEL 10 TO UNLOCK THIS VEHICLE", true},
        {1, {INT_MAX}, 1, "", false},
        {1, {INT_MIN}, 5, "COMPLETE LEVEL 10 TO UNLOCK THIS VEHICLE", true},
        // A damaged count below 1 counts as 1.
        {-4, {1, -1}, 1, "COMPLETE LEVEL 1 TO UNLOCK THIS VEHICLE", false},
        {INT_MIN, {5}, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cars " << c.unlockedCars << ", " << c.steps.size()
                                        << " steps ending " << c.steps.back());
        // Stored before the menu opens; a vehicle is locked when its number is above this count,
        // so with 2 unlocked, vehicle 3 is locked and 2 is not.
        eng.preferences().setInt(PrefKeys::UnlockedCars, c.unlockedCars);
        MainMenuManager& menu = Open();
        for (int step : c.steps) menu.ChangeCar(step);
        EXPECT_EQ(menu.CurrentCar(), c.car);
        EXPECT_EQ(ShownCar(), c.car);
        EXPECT_EQ(eng.preferences().getInt(PrefKeys::Car), c.car);  // stored even when locked
        // The text alone does not mean locked: with five vehicles unlocked it still names the
        // level for vehicle 5. The lock image and the select button carry the state.
        EXPECT_EQ(menu.lockInfo->text, c.message);
        EXPECT_EQ(menu.lockImage->activeSelf(), c.locked);
        EXPECT_EQ(menu.selectButton->interactable, !c.locked);
    }
}

// SelectCar returns to a different panel depending on the path: the free-roam panel after
// FreeRoam(), the level list after Play().
TEST_F(MainMenuManagerTest, PanelsFollowTheTwoPaths) {
    MainMenuManager& menu = Open();
    menu.FreeRoam();
    EXPECT_TRUE(menutest::Shown(menu.carPanel.get()));
    menu.SelectCar();
    EXPECT_TRUE(menutest::Shown(menu.freeRoamPanel.get()));
    EXPECT_FALSE(menutest::Shown(menu.carPanel.get()));
    menu.Back(false);
    EXPECT_TRUE(menutest::Shown(menu.mainPanel.get()));
    EXPECT_TRUE(menu.IsFreeRoam());  // Back leaves the path alone
    menu.Play();
    EXPECT_FALSE(menu.IsFreeRoam());
    // The level list reaches the garage through its own button; selecting returns to it.
    ASSERT_TRUE(Find("LevelsPanel/GarageButton")->getComponent<engine::Button>()->click());
    EXPECT_TRUE(menutest::Shown(menu.carPanel.get()));
    menu.SelectCar();
    EXPECT_TRUE(menutest::Shown(menu.levelsPanel.get()));
    // The five are FreeRoam, SelectCar, Back, Play and the second SelectCar.
    EXPECT_EQ(Clicks(), 5u);  // every public operation clicked; the garage button is not one
}

// Only 1 and 2 name other maps; 0 and the values outside the range all lead to Valley.
TEST_F(MainMenuManagerTest, FreeRoamLocationChoosesTheMap) {
    for (auto [location, map] :
         {std::pair{0, "Valley"}, std::pair{1, "Desert"}, std::pair{2, "Mountains"},
          std::pair{3, "Valley"}, std::pair{-1, "Valley"}}) {
        SCOPED_TRACE(location);
        MainMenuManager& menu = Open();
        // Choosing the free-roam path first is what makes the launch argument pick a map instead
        // of starting a level.
        menu.FreeRoam();
        menu.SelectCar();
        menu.LaunchSelected(location);
        EXPECT_TRUE(menutest::Shown(menu.loadingPanel.get()));
        EXPECT_TRUE(menutest::RunUntilScene(eng, map));
    }
}

TEST_F(MainMenuManagerTest, LoadingBarFollowsProgressUntilTheLevelArrives) {
    eng.preferences().setInt(PrefKeys::UnlockedLevels, 29);
    MainMenuManager& menu = Open();
    menu.ChangeLevel(12);
    EXPECT_EQ(HighlightedLevels(), std::vector<int>{12});
    // The bar as each frame's GUI pass sees it (the menu is gone after the last frame).
    engine::Ref<engine::SceneObject> bar = menu.loadingBar->object();
    // The expected values are the load's progress scaled so that the waiting point is a full bar:
    // 0, then half, then 1.
    std::vector<float> seen;
    // The reference turns false when the scene holding the bar goes away, so sampling stops by
    // itself. The hook captures locals by reference, so this engine must run no frames after the
    // test body ends.
    eng.addGuiHook([&] {
        if (bar) seen.push_back(bar->localScale().x);
    });
    menu.LaunchSelected(0);
    EXPECT_TRUE(menutest::RunUntilScene(eng, "Level12", 4));
    EXPECT_EQ(seen, (std::vector<float>{0.f, 0.5f, 1.f}));
    EXPECT_FALSE(bar);
}

TEST_F(MainMenuManagerTest, ReturningToTheMenuShowsVehicleOneAgain) {
    eng.preferences().setInt(PrefKeys::UnlockedCars, 5);
    // From vehicle 1, a step of 2 gives 3, which is stored at once; opening the menu again
    // overwrites it with 1.
    Open().ChangeCar(2);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::Car), 3);
    MainMenuManager& again = Open();
    EXPECT_EQ(again.CurrentCar(), 1);
    EXPECT_EQ(ShownCar(), 1);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::Car), 1);
}

TEST_F(MainMenuManagerTest, ChoicesOutsideTheEntriesChangeNothing) {
    MainMenuManager& menu = Open();
    // Entries run from 1 to 29, so these are the values just outside both ends and a negative one.
    // Each is refused with one logged error.
    for (int num : {0, 30, -1}) {
        menu.ChangeLevel(num);
        EXPECT_EQ(menu.CurrentLevel(), 1);
    }
    EXPECT_EQ(HighlightedLevels(), std::vector<int>{1});
    EXPECT_EQ(log.errorCount(), 3);

    // A scene missing from the build keeps the menu usable instead of a loading panel for good.
    eng.scenes().setBuild({{"MainMenu", BuildMainMenuScene, 1}});
    MainMenuManager& alone = Open();
    alone.Play();
    alone.LaunchSelected(0);
    EXPECT_TRUE(log.containsError("MainMenuManager: scene Level1 is not in the build"));
    EXPECT_TRUE(menutest::Shown(alone.levelsPanel.get()));
    EXPECT_FALSE(alone.Operation());
}

TEST_F(MainMenuManagerTest, StoreLinksOpenOnlyWebAddressesWithoutAClick) {
    MainMenuManager& menu = Open();
    // Checked before the two addresses are replaced, because the rest of the test never looks at
    // the configured one again.
    ASSERT_TRUE(StoreLinks::IsOpenable(menu.moreAppsUrl));  // the shipped settings
    menu.moreAppsUrl = "https://store.example/dev";
    menu.rateUsUrl = "https://store.example/app";
    menu.MoreApps();
    menu.RateUs();
    EXPECT_EQ(eng.openedUrls(),
              (std::vector<std::string>{"https://store.example/dev", "https://store.example/app"}));
    EXPECT_EQ(Clicks(), 0u);

    // Starting with https is not enough: an address containing a space or a line break is refused
    // as well. Each refusal logs the same message, and the list of opened addresses stays at the
    // two from above.
    for (const char* bad : {"", "file:///etc/passwd", "/usr/bin/xterm", "https://a b",
                            "javascript:alert(1)", "https://x\n--flag"}) {
        menu.rateUsUrl = bad;
        menu.RateUs();
    }
    EXPECT_EQ(eng.openedUrls().size(), 2u);
    EXPECT_EQ(log.count("MainMenuManager: the rate us link is not a web address; nothing opened"),
              6);
}

// A bad entry costs only itself: a rateUs that is a number leaves moreApps loaded. Each faulty
// file gives one error in total, even when the section lacks both links.
TEST(StoreLinksTest, ReadsTheStoreSectionAndReportsWhatIsMissing) {
    // A folder where the file should be: it opens, but every read fails.
    static const char* const kFolder = "(a folder)";
    struct Case {
        const char* content;  // null: no file
        std::string moreApps;
        std::string rateUs;
        int errors;
    };
    const Case cases[] = {
        {R"({"ads": {}, "store": {"moreApps": "https://a", "rateUs": "https://b"}})", "https://a",
         "https://b", 0},
        {R"({"store": {"moreApps": "https://a", "rateUs": 7}})", "https://a", "", 1},
        {R"({"store": {}})", "", "", 1},
        {R"({"ads": {}})", "", "", 1},
        {R"({"store": "https://a"})", "", "", 1},
        {R"({"store": {"moreApps": )", "", "", 1},
        {"[1, 2]", "", "", 1},
        {nullptr, "", "", 1},
        {kFolder, "", "", 1},
    };
    // The debug and sanitizer suites may run at once: the file is this process's own.
    const std::string path =
        ::testing::TempDir() + "store_links_settings_" + std::to_string(::getpid()) + ".json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        // Clears whatever the previous case left, file or folder; otherwise the folder could not
        // be created and the case without a file would find one.
        std::filesystem::remove_all(path);
        // Compares pointers, not characters, so only the table row that uses kFolder itself
        // matches. In the last branch the temporary stream is closed at the end of its statement,
        // so the text is on disk before loading.
        if (c.content == kFolder)
            std::filesystem::create_directory(path);
        else if (c.content)
            std::ofstream(path) << c.content;
        // Made anew for each case so that its error count starts at zero.
        engine::LogCapture log;
        StoreLinks links = StoreLinks::Load(path);
        EXPECT_EQ(links.moreApps, c.moreApps);
        EXPECT_EQ(links.rateUs, c.rateUs);
        EXPECT_EQ(log.errorCount(), c.errors);
    }
    std::filesystem::remove_all(path);
}

// Stores progress with one engine, adds an oversized value behind its back, then opens the menu
// with a second engine on the same file. The bad row must cost one error and leave the other rows
// readable.
TEST(MainMenuStoredProgressTest, OneUnreadableRowKeepsTheClearedLevels) {
    // mkdtemp replaces the X characters in place, so the string has to be writable and holds the
    // real folder name only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "menu-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    engine::EngineSettings settings;
    settings.preferencesPath = dir / "prefs.sqlite";
    {
        // The inner block destroys this engine before the database is opened directly below.
        engine::Engine first(settings);
        first.preferences().setInt(PrefKeys::levelscleared, 13);
        first.preferences().setInt(PrefKeys::UnlockedLevels, 13);
    }
    // A value no 32-bit reader can take, as another build might have left it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(settings.preferencesPath.c_str(), &db), SQLITE_OK);
    // 5000000000 is above 2147483647, the largest 32-bit signed value, though SQLite stores it as
    // an ordinary integer.
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES('Cash', 5000000000)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    // Starts after the first engine is gone, so the single expected error can only come from the
    // second one.
    engine::LogCapture log;
    engine::Engine eng(settings);
    eng.scenes().setBuild(menutest::Build("MainMenu", BuildMainMenuScene));
    eng.scenes().openNow("MainMenu");
    eng.runFrame();
    auto* menu = eng.findFirst<MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->CurrentLevel(), 13) << "the player goes on at the level reached";
    EXPECT_EQ(log.errorCount(), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
