/*
 * Drives the in-level menus through a running engine: a test opens a level from a mission-shaped
 * build, calls what a button would call, runs frames and looks at the panels, time scale,
 * preferences and the scene being loaded. Scene changes pass through the load screen, so a test
 * first runs until that scene is active and then asks which scene is loading behind it. The pause
 * and result flags are static and outlive a scene, which is why they are cleared before each test.
 */
#include "game/frontend/gamplaymanager.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/frontend/GameManager.h"
#include "game/frontend/MissionBuildFixture.h"
#include "game/scenes/MissionUi.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/PrefKeys.h"

namespace {

// The object names matter because the tests find the panels under "Canvas" by name. "Pause" is not
// wired to the manager; tests hand it over as an argument, the way a button would.
void BuildLevel(engine::Scene& scene) {
    engine::SceneObject* canvas = scene.createObject("Canvas");
    auto* manager = scene.createObject("gamplaymanager")->addComponent<gamplaymanager>();
    manager->gamplaymenu = MissionUi::Panel(canvas, "InPlay", 0.f);
    manager->loadingmenu = MissionUi::Panel(canvas, "Loading", 0.f);
    MissionUi::Panel(canvas, "Pause", 0.f);
    // Level start is expected to open the in-play panel, and this is how the manager knows which
    // one that is.
    manager->CurrentMenu = manager->gamplaymenu;
    auto* game = scene.createObject("GameManager")->addComponent<GameManager>();
    game->Manager = manager;
}

class InLevelFlowTest : public ::testing::Test {
protected:
    // Without the reset, a test that ends paused would hand its flags to the next one. The same
    // level builder serves all the "Level" scenes, so any of them can be opened.
    void SetUp() override {
        GameManager::GamePaused = GameManager::LevelCleared = GameManager::GameOver = false;
        eng.scenes().setBuild(missiontest::Build({}, BuildLevel));
    }
    gamplaymanager& Open(const std::string& level) {
        eng.scenes().openNow(level);
        // One frame lets the components start, so callers see the flags and panels as level start
        // leaves them. The returned reference belongs to this scene and must not be used after the
        // scene is replaced.
        eng.runFrame();
        return *eng.findFirst<gamplaymanager>();
    }
    Menu1* Panel(const char* name) {
        // Looks the panel up afresh on each call, so it still works after a reload. The name must
        // be one that BuildLevel creates, as the result is dereferenced unchecked.
        return eng.findObject("Canvas")->find(name)->getComponent<Menu1>();
    }
    /// The scene the loader is loading in the background, once it has begun.
    std::string Target() {
        // Three frames give the loader time to begin. An empty string means that no load operation
        // exists, which the last-scene test relies on.
        eng.runFrames(3);
        const auto& op = KivLoadScreen::Instance()->CurrentOperation();
        return op ? op->sceneName() : "";
    }

    // Declared before the engine, so it is built first and destroyed last and outlives everything
    // the engine does.
    engine::LogCapture log;
    engine::Engine eng;
};

}  // namespace

TEST_F(InLevelFlowTest, LevelStartResetsFlagsAndOpensTheInPlayPanel) {
    for (const char* key : {PrefKeys::Pause, PrefKeys::LevelClear, PrefKeys::GameOver,
                            PrefKeys::RewardVideo, PrefKeys::Load})
        eng.preferences().setInt(key, 1);
    GameManager::GamePaused = GameManager::GameOver = true;
    // The scale a pause leaves behind, set before opening so that level start has something to
    // undo.
    eng.time().setTimeScale(1e-5f);
    Open("Level3");
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    EXPECT_FALSE(GameManager::GamePaused);
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_TRUE(GameManager::PauseOnce);
    for (const char* key : {PrefKeys::Pause, PrefKeys::LevelClear, PrefKeys::GameOver,
                            PrefKeys::RewardVideo, PrefKeys::Load})
        EXPECT_EQ(eng.preferences().getInt(key), 0) << key;
    EXPECT_TRUE(Panel("InPlay")->isOpen());
}

TEST_F(InLevelFlowTest, EscapePausesAtATinyScaleAndNeverTogglesBack) {
    Open("Level1");
    eng.setListenerVolume(0.5f);
    // The second press arrives while the game is already paused and must leave it so. Volume and
    // panels are checked afterwards, since Escape alone changes neither.
    for (int i = 0; i < 2; ++i) {
        eng.input().pressKey(engine::key::Escape);
        eng.runFrame();
        EXPECT_FLOAT_EQ(eng.time().timeScale(), 0.00001f);
        EXPECT_TRUE(GameManager::GamePaused);
        eng.runFrames(2);
    }
    EXPECT_EQ(eng.listenerVolume(), 0.5f);
    EXPECT_TRUE(Panel("InPlay")->isOpen());
    EXPECT_FALSE(Panel("Pause")->isOpen());
}

TEST_F(InLevelFlowTest, ResumeReopensTheInPlayPanelAndRestoresVolumeOnlyWithVol) {
    gamplaymanager& manager = Open("Level1");
    for (auto [vol, volume] : {std::pair{0, 0.f}, std::pair{1, 1.f}}) {
        eng.preferences().setInt(PrefKeys::vol, vol);
        // Volume starts at 0 in both rounds, so a 1 afterwards can come only from Resume: with vol
        // 0 it stays 0, with vol 1 it becomes 1.
        eng.setListenerVolume(0.f);
        eng.findFirst<GameManager>()->gamepause();
        manager.OtherMenu(Panel("InPlay"));
        manager.OtherMenuopen(Panel("Pause"));
        manager.Resume(Panel("Pause"));
        EXPECT_TRUE(Panel("InPlay")->isOpen());
        EXPECT_FALSE(Panel("Pause")->isOpen());
        EXPECT_EQ(eng.listenerVolume(), volume);
        EXPECT_FALSE(GameManager::GamePaused);
        EXPECT_EQ(eng.time().timeScale(), 1.f);
    }
    manager.OtherMenu(Panel("InPlay"));
    // With no panel passed in there is nothing to close, yet the in-play panel must still open.
    manager.Resume(nullptr);
    EXPECT_TRUE(Panel("InPlay")->isOpen());
}

TEST_F(InLevelFlowTest, ShowMenuIgnoresItsArgumentAndShowothermenuStacks) {
    gamplaymanager& manager = Open("Level1");
    manager.ShowMenu(Panel("Pause"));
    EXPECT_FALSE(Panel("Pause")->isOpen());
    // Opens the second panel without closing the first, and CurrentMenu moves to the new one.
    manager.Showothermenu(Panel("Pause"));
    EXPECT_TRUE(Panel("Pause")->isOpen());
    EXPECT_TRUE(Panel("InPlay")->isOpen());
    EXPECT_EQ(manager.CurrentMenu.get(), Panel("Pause"));
}

TEST_F(InLevelFlowTest, ReplayReloadsTheSameBuildIndexASecondLater) {
    gamplaymanager& manager = Open("Level4");  // build index 5
    eng.findFirst<GameManager>()->gamepause();
    manager.Replay(Panel("Pause"));
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    // Just short of the one-second wait the level is still active; the load screen must then
    // appear within the helper's 20 frames.
    eng.runSeconds(0.95);
    EXPECT_EQ(eng.scenes().activeScene().name(), "Level4");
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen));
    EXPECT_EQ(Target(), "Level4");
    ASSERT_NE(gamplaymanager::async1.operation(), nullptr);
    // The load screen is active at this point, so finding "Level4" again proves a reload and not
    // the level that was left.
    KivLoadScreen::Instance()->ActivateScene();
    EXPECT_TRUE(missiontest::RunUntilScene(eng, "Level4"));
}

TEST_F(InLevelFlowTest, NextLoadsTheFollowingBuildIndex) {
    Open("Level4").Next(nullptr);
    // Nothing has run the clock forward here, so the limit is raised from 20 to 90 frames to span
    // the wait.
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen, 90));
    EXPECT_EQ(Target(), "Level5");
}

TEST_F(InLevelFlowTest, NextOnTheLastSceneLogsAndNamesNoScene) {
    eng.scenes().openNow(SceneNames::BigScene);  // the last scene of the build
    // This scene is built empty, so the manager is added by hand and has no panels set; Next must
    // cope with that.
    auto* manager = eng.createObject("gamplaymanager")->addComponent<gamplaymanager>();
    eng.runFrame();
    manager->Next(nullptr);
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen, 90));
    EXPECT_EQ(Target(), "");
    // Splash and MainMenu take 0 and 1, the 29 levels 2 to 30, the two load screens 31 and 32 and
    // BigScene 33, so the next index is 34, one past the end.
    EXPECT_TRUE(log.containsError("Incorrect buildIndex 34!"));
    // With no name to load the loader takes the player to the menu.
    EXPECT_TRUE(missiontest::RunUntilScene(eng, SceneNames::MainMenu, 10));
}

TEST_F(InLevelFlowTest, MainmenuLoadsIndexOneWhileLevelSelectionAsksForTheList) {
    gamplaymanager& manager = Open("Level2");
    manager.Mainmenu(nullptr);
    EXPECT_TRUE(Panel("Loading")->isOpen());
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen, 90));
    EXPECT_EQ(Target(), SceneNames::MainMenu);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::LevelSelect), 0);

    // Opening a level again drops the first manager and starts the second half from a fresh scene.
    Open("Level2");
    eng.time().setTimeScale(1e-5f);
    eng.findFirst<GameManager>()->GoToLevelSelectionMenu();
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::LevelSelect), 1);
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    // Five frames are enough because this route has no one-second wait, unlike Mainmenu above.
    // Both routes load the same scene, and the LevelSelect preference is what tells them apart.
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen, 5));
    EXPECT_EQ(Target(), SceneNames::MainMenu);
}
