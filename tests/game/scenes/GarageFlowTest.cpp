/*
 * Drives garage levels through their own buttons and checks how a level, the LoadScreen scene and
 * full-screen ads hand over to one another. Most tests open a level with the ad service running,
 * press a panel button, then step frames until the loading scene gives way to the next scene. The
 * time scale is the main witness: an interstitial freezes it at 0, and it must be back at 1 when
 * play resumes. Win and loss are static flags on GamePlayControl, so they outlive a scene and must
 * be reset before a level opens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsFixture.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdLoading.h"
#include "game/ads/NativeAdPause.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/PlayerControl.h"
#include "game/scenes/GarageBuild.h"
#include "game/state/KivLoadScreen.h"
#include "platform/ads/AdNetwork.h"

namespace {

using platform::AdFormat;

// A level of the garage build with a ready ad service, driven through the loading scene.
class GarageFlowTest : public AdsFixture {
protected:
    // The flags are static, so a level cleared by an earlier test would otherwise start this one
    // as already won.
    GarageFlowTest() {
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        eng.scenes().setBuild(GarageBuild());  // the fixture already delivers ad callbacks
    }

    // The level opens first, then the ad service starts, and five frames let both settle before a
    // test presses anything.
    void openLevelWithService(const std::string& level) {
        eng.scenes().openNow(level);
        makeService();
        eng.runFrames(5);
    }

    // Gives false when the canvas, the path or the Button component is missing, as well as when
    // click() declines. A test expecting false therefore depends on the path being spelled
    // correctly.
    bool press(const std::string& path) {
        engine::SceneObject* canvas = eng.findObject("Canvas");
        engine::SceneObject* o = canvas ? canvas->find(path) : nullptr;
        auto* button = o ? o->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }

    std::string active() { return eng.scenes().activeScene().name(); }

    // Runs frames until the named scene is active; false after `limit` frames.
    bool runUntilActive(const std::string& name, int limit = 2000) {
        // The name is tested before each frame, so a scene that is already active gives true
        // without running one.
        for (int i = 0; i < limit && active() != name; ++i) eng.runFrame();
        return active() == name;
    }

    // Wins the level by setting the flag instead of driving; the 0.2 s lets the level react and
    // bring up its clear panel.
    void clearLevel() {
        GamePlayControl::levelClear = true;
        eng.runSeconds(0.2);
    }
};

TEST_F(GarageFlowTest, NextGoesThroughTheLoadingSceneAndAnInterstitial) {
    openLevelWithService("Level3");
    EXPECT_EQ(network.visibleBanners(), 1) << "the controller asked for the top banner";
    clearLevel();
    EXPECT_FALSE(press("GameplayPanel/PauseButton")) << "the hidden gameplay panel takes no input";
    ASSERT_TRUE(press("LevelClearPanel/NextButton"));
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    eng.runFrame();
    EXPECT_EQ(active(), "LoadScreen");
    EXPECT_EQ(network.visibleBanners(), 0) << "the level's controller dropped its banner";

    // The native answer starts the interstitial offer: the game freezes while it is up.
    for (int i = 0; i < 30 && !network.onScreen(); ++i) eng.runFrame();
    ASSERT_TRUE(network.onScreen());
    EXPECT_EQ(eng.time().timeScale(), 0.f);
    // Time is frozen, so these 600 frames must add nothing to the loading wait.
    eng.runFrames(600);
    EXPECT_EQ(active(), "LoadScreen") << "the 3 s wait stands still under the interstitial";

    network.closeFullScreen();
    eng.runFrames(2);
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    // With the two frames above this still falls short of 3 s, which shows that the wait began
    // counting only once the ad closed.
    eng.runSeconds(2.8);
    EXPECT_EQ(active(), "LoadScreen");
    ASSERT_TRUE(runUntilActive("Level4", 60));
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    eng.runFrames(2);
    auto* control = eng.findFirst<GamePlayControl>();
    ASSERT_NE(control, nullptr);
    // levelTime counts down, so a smaller value after 60 frames proves that the new level is not
    // frozen.
    float before = control->levelTime;
    eng.runFrames(60);
    EXPECT_LT(control->levelTime, before) << "the next level plays";
}

TEST_F(GarageFlowTest, WithoutAnInterstitialTheLoadingSceneWaitsThreeSeconds) {
    // Set before the service starts, so that its first interstitial request already goes unfilled.
    network.config(AdFormat::Interstitial).fill = false;
    openLevelWithService("Level2");
    GamePlayControl::gameOver = true;
    eng.runFrame();
    ASSERT_TRUE(press("GameOverPanel/RestartButton"));
    eng.runFrame();
    // Level2 is both the start and the goal, so seeing LoadScreen in between is what proves a
    // reload.
    EXPECT_EQ(active(), "LoadScreen");
    eng.runSeconds(2.5);
    EXPECT_EQ(active(), "LoadScreen");
    EXPECT_FALSE(network.onScreen());
    ASSERT_TRUE(runUntilActive("Level2", 120));
    EXPECT_EQ(eng.time().timeScale(), 1.f);
}

TEST_F(GarageFlowTest, MainMenuFromThePausePanel) {
    openLevelWithService("Level2");
    ASSERT_TRUE(press("GameplayPanel/PauseButton"));
    // The pause is checked against a tiny bound, not exact zero, unlike the freeze under an
    // interstitial.
    EXPECT_LT(eng.time().timeScale(), 1e-6f);
    ASSERT_TRUE(press("PausePanel/MainMenuButton"));
    eng.runFrame();
    EXPECT_EQ(active(), "LoadScreen");
    for (int i = 0; i < 60 && !network.onScreen(); ++i) eng.runFrame();
    ASSERT_TRUE(network.onScreen());
    network.closeFullScreen();
    ASSERT_TRUE(runUntilActive("MainMenu", 400));
    EXPECT_EQ(eng.time().timeScale(), 1.f);
}

TEST_F(GarageFlowTest, ReturningToTheForegroundShowsAnAppOpenAdOnlyWhenNothingBlocksIt) {
    openLevelWithService("Level2");
    auto* service = AdsManager::instance.get();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(service->IsAdAvailable());
    // Counts over the network's whole record, so later checks compare with shownBefore and not
    // with zero.
    auto appOpensShown = [&] {
        const auto& shown = network.record().shown;
        return std::count(shown.begin(), shown.end(), AdFormat::AppOpen);
    };
    auto shownBefore = appOpensShown();

    // The loading scene's native panel blocks it.
    ASSERT_TRUE(press("GameplayPanel/PauseButton"));
    ASSERT_TRUE(press("PausePanel/RestartButton"));
    eng.runFrame();
    ASSERT_EQ(active(), "LoadScreen");
    eng.setApplicationPaused(true);
    eng.setApplicationPaused(false);
    eng.runFrame();
    EXPECT_EQ(appOpensShown(), shownBefore);
    // An interstitial may have come up during loading; left open, it would hold time at 0 and the
    // level would never be reached.
    if (network.onScreen()) network.closeFullScreen();
    ASSERT_TRUE(runUntilActive("Level2", 600));
    eng.runFrames(3);

    // Back in the level with the loading panel gone: the app-open ad shows.
    eng.setApplicationPaused(true);
    eng.setApplicationPaused(false);
    eng.runFrame();
    EXPECT_EQ(appOpensShown(), shownBefore + 1);
}

// Plays without the ad service. The preferences are set before the level opens, and car 2 must
// spawn as the Sedan.
TEST_F(GarageFlowTest, DrivingThroughTheDestinationsClearsTheLevel) {
    eng.preferences().setInt("Car", 2);
    eng.preferences().setInt("UnlockedLevels", 1);
    eng.scenes().openNow("Level1");
    eng.runFrames(2);
    auto* spawn = eng.findFirst<PlayerControl>();
    ASSERT_NE(spawn, nullptr);
    engine::SceneObject* car = spawn->spawnedCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name(), "Sedan");

    // Teleport the car into each destination in turn, as a driver would reach it.
    for (int guard = 0; guard < 10 && !GamePlayControl::levelClear; ++guard) {
        // The search restarts on each pass because reached destinations drop out. Ten passes at
        // most, so one that never registers fails the test instead of hanging it.
        engine::SceneObject* next = nullptr;
        for (std::size_t i = 0; i < spawn->object()->childCount(); ++i) {
            engine::SceneObject* d = spawn->object()->child(i);
            // A destination awaiting destruction can still be listed as a child, so it is skipped
            // as already reached.
            if (d->activeSelf() && !d->destroyPending()) {
                next = d;
                break;
            }
        }
        ASSERT_NE(next, nullptr);
        car->setPosition(next->position());
        eng.runFrames(3);
    }
    EXPECT_TRUE(GamePlayControl::levelClear);
    eng.runSeconds(0.2);
    EXPECT_TRUE(log.contains("LevelClear"));
    // Started at 1 above, so finishing Level1 must raise it by one.
    EXPECT_EQ(eng.preferences().getInt("UnlockedLevels"), 2);
    EXPECT_EQ(eng.preferences().getInt("UnlockedCars"), 2);
    EXPECT_TRUE(press("LevelClearPanel/NextButton"));
}

TEST_F(GarageFlowTest, NextAfterTheLastLevelGoesBackToTheMainMenu) {
    openLevelWithService("Level29");
    clearLevel();
    // Drops earlier messages so that the error count below covers only the failed load.
    log.clear();
    ASSERT_TRUE(press("LevelClearPanel/NextButton"));
    eng.runFrame();
    EXPECT_EQ(active(), "LoadScreen");
    ASSERT_TRUE(runUntilActive("MainMenu", 30)) << "the loader gives up on a scene it lacks";
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(
        log.containsError("Scene 'Level30' couldn't be loaded because it is not in the build"));
    // The loading scene may have put up an ad before giving up; closing it must neither leave the
    // main menu nor keep time frozen.
    if (network.onScreen()) network.closeFullScreen();
    eng.runFrames(5);
    EXPECT_EQ(active(), "MainMenu");
    EXPECT_EQ(eng.time().timeScale(), 1.f);
}

TEST_F(GarageFlowTest, SecondSdkStartUnderTheLoadingInterstitialStillReachesTheLevel) {
    openLevelWithService("Level2");
    ASSERT_TRUE(press("GameplayPanel/PauseButton"));
    ASSERT_TRUE(press("PausePanel/RestartButton"));
    for (int i = 0; i < 60 && !network.onScreen(); ++i) eng.runFrame();
    ASSERT_TRUE(network.onScreen());
    // Starts the SDK again while the ad holds the game frozen; ten frames give its callbacks time
    // to arrive, and the ad must survive them.
    AdsManager::instance->InitQuorbel();
    eng.runFrames(10);
    ASSERT_TRUE(network.onScreen());
    network.closeFullScreen();
    EXPECT_TRUE(runUntilActive("Level2", 400)) << "the closed interstitial unfroze the game";
    EXPECT_EQ(eng.time().timeScale(), 1.f);
}

}  // namespace
