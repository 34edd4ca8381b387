/*
 * Opens real level scenes and checks the controller that runs them: countdown, pause, the two
 * endings, steering modes and scene loads. Tests and controller talk through the static flags
 * levelClear, gameOver and animPlaying, which the controller polls every frame. Opening a scene
 * runs the controller's creation step, and the first frame afterwards runs its start step, so
 * level settings are written between the two. Endings and pauses freeze the game by a tiny time
 * scale and silence the listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GarageBuild.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/PrefKeys.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/LevelUi.h"

namespace {

using testsupport::shown;

class GamePlayControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static flags keep their values from one test to the next, so each begins with all three
        // cleared.
        GamePlayControl::levelClear = GamePlayControl::gameOver = GamePlayControl::animPlaying =
            false;
        eng.scenes().setBuild(GarageBuild());
    }

    // Opens a level with its timer set, and runs its first frame.
    GamePlayControl* open(const std::string& level, float levelTime, bool timed = true) {
        eng.time().setTimeScale(0.5f);  // the controller's creation unfreezes
        eng.scenes().openNow(level);
        control = eng.findFirst<GamePlayControl>();
        // Written after the scene is open but before a frame has run, so the start step already
        // sees these values instead of the scene's own.
        control->levelTime = levelTime;
        control->timedLevel = timed;
        return control;
    }

    float timeScale() { return eng.time().timeScale(); }

    engine::LogCapture log;
    engine::Engine eng;
    GamePlayControl* control = nullptr;
};

// The text drops fractions and never rounds up: 125.7 becomes 125 whole seconds, which is 2
// minutes and 5 seconds, and 59.99 stays "00:59". Minutes are not folded into hours, so 6000
// seconds read "100:00". Negative values and NaN read as zero.
TEST(GamePlayControlFormat, CountdownText) {
    struct Case {
        float seconds;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Past the longest countdown (a day) the text stays at it; nothing casts out of range.
    for (Case c : {Case{125.7f, "02:05"}, Case{59.99f, "00:59"}, Case{0.f, "00:00"},
                   Case{6000.f, "100:00"}, Case{61.f, "01:01"}, Case{86400.f, "1440:00"},
                   Case{5e20f, "1440:00"}, Case{std::numeric_limits<float>::max(), "1440:00"},
                   Case{inf, "1440:00"}, Case{-inf, "00:00"}, Case{-5e20f, "00:00"},
                   Case{std::numeric_limits<float>::quiet_NaN(), "00:00"}})
        EXPECT_EQ(GamePlayControl::FormatTime(c.seconds), c.text) << c.seconds;
}

TEST_F(GamePlayControlTest, OverlongLevelTimeCountsDownFromADay) {
    for (float levelTime : {5e20f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(levelTime);
        log.clear();
        GamePlayControl::gameOver = false;
        GamePlayControl* c = open("Level2", levelTime);
        eng.runSeconds(1.5);
        // The time is first cut to 86400 seconds. After 1.5 s, 86398.5 remain, which is 1439 full
        // minutes and 58 whole seconds.
        EXPECT_EQ(c->timer->text, "1439:58") << "the countdown runs";
        EXPECT_LT(c->levelTime, GamePlayControl::kLongestLevelTime);
        EXPECT_EQ(log.errorCount(), 1);
        // And it ends when the time is up.
        c->levelTime = 0.5f;
        eng.runSeconds(1.0);
        EXPECT_TRUE(GamePlayControl::gameOver);
        EXPECT_EQ(c->timer->text, "00:00");
    }
}

TEST_F(GamePlayControlTest, CreationUnfreezesAndStartResetsFlags) {
    // Every value is set to the opposite of what is expected later, so a step that does nothing
    // would fail the test.
    GamePlayControl::levelClear = GamePlayControl::gameOver = true;
    platform::VehicleSettings::instance().useSteeringWheelForSteering = true;
    eng.setListenerVolume(0.f);
    open("Level2", 30.f);
    // No frame has run yet, so the time scale and volume are the work of the creation step; the
    // flags checked below belong to the start step.
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_EQ(eng.listenerVolume(), 1.f);
    eng.runFrame();
    EXPECT_FALSE(GamePlayControl::levelClear);
    EXPECT_FALSE(GamePlayControl::gameOver);
    EXPECT_TRUE(GamePlayControl::animPlaying);
    EXPECT_FALSE(platform::VehicleSettings::instance().useSteeringWheelForSteering);
    EXPECT_EQ(control->controlsButton->image->sprite, control->steerWheelT);
    EXPECT_TRUE(control->timerObj->activeSelf());
    EXPECT_TRUE(shown(control->gameplayPanel.get()));
}

TEST_F(GamePlayControlTest, ZeroTimeShowsZeroAndEndsTheGameInTheFirstFrame) {
    open("Level2", 0.f);
    eng.runFrame();
    EXPECT_EQ(control->timer->text, "00:00");
    EXPECT_TRUE(GamePlayControl::gameOver);
    EXPECT_TRUE(shown(control->gameOverPanel.get()));
    // The game is frozen with a very small time scale, not with zero, so the clock still advances
    // by tiny amounts.
    EXPECT_FLOAT_EQ(timeScale(), 1e-7f);
    EXPECT_EQ(eng.listenerVolume(), 0.f);
    EXPECT_FALSE(shown(control->gameplayPanel.get()));
}

TEST_F(GamePlayControlTest, CountdownRunsOutIntoGameOver) {
    open("Level2", 1.f);
    eng.runFrame();
    // One frame takes 1 second down to about 0.98, whose whole part is 0. The text therefore shows
    // "00:00" for almost a second before the game is over.
    EXPECT_EQ(control->timer->text, "00:00");
    EXPECT_FALSE(GamePlayControl::gameOver);
    eng.runSeconds(1.0);
    EXPECT_TRUE(GamePlayControl::gameOver);
    // The last frame could step past zero, so the remaining time has to be held at exactly 0.
    EXPECT_EQ(control->levelTime, 0.f);
    EXPECT_TRUE(shown(control->gameOverPanel.get()));
}

TEST_F(GamePlayControlTest, UntimedLevelHidesTimerAndKeepsItsTime) {
    open("Level2", 5.f, false);
    // At 60 frames a second this is ten seconds, twice the level time, so a running countdown
    // would have ended the game.
    eng.runFrames(600);
    EXPECT_FALSE(control->timerObj->activeSelf());
    EXPECT_EQ(control->levelTime, 5.f);
    EXPECT_FALSE(GamePlayControl::gameOver);
}

TEST_F(GamePlayControlTest, LevelClearStopsCountdownThenRecordsProgressAfterTheWait) {
    // Level 5 is the next one to clear here: 4 are recorded as cleared and 5 as unlocked, and
    // clearing it must raise them to 5 and 6.
    eng.preferences().setInt(PrefKeys::levelscleared, 4);
    eng.preferences().setInt(PrefKeys::UnlockedLevels, 5);
    open("Level5", 100.f);
    eng.runFrames(3);
    GamePlayControl::levelClear = true;
    // The clear flag is noticed in the next frame, which must not take any more time off the
    // countdown.
    float frozenAt = control->levelTime;
    eng.runFrame();
    EXPECT_EQ(control->levelTime, frozenAt);
    EXPECT_EQ(log.count("LevelClear"), 1);
    EXPECT_FALSE(shown(control->levelClearPanel.get())) << "the panel waits 0.1 s";
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::levelscleared), 4);

    GamePlayControl::gameOver = true;  // too late: the routine goes on
    eng.runSeconds(0.11);
    EXPECT_TRUE(shown(control->levelClearPanel.get()));
    EXPECT_FALSE(shown(control->gameOverPanel.get()));
    EXPECT_FLOAT_EQ(timeScale(), 1e-7f);
    EXPECT_EQ(eng.listenerVolume(), 0.f);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::levelscleared), 5);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::LevelClear), 1);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::UnlockedLevels), 6);
    // levelClear is still set during these frames, and the single message shows that the ending
    // was not started again.
    eng.runFrames(10);
    EXPECT_EQ(log.count("LevelClear"), 1);
}

TEST_F(GamePlayControlTest, PauseDuringTheClearingWaitStretchesIt) {
    open("Level3", 100.f);
    eng.runFrame();
    GamePlayControl::levelClear = true;
    eng.runFrame();
    control->Pause();
    // The wait runs on scaled time: ten seconds at a scale of 1e-7 add about a millionth of a
    // second to it, so the panel cannot appear before Resume.
    eng.runFrames(600);  // ten seconds of frozen time
    EXPECT_FALSE(shown(control->levelClearPanel.get()));
    control->Resume();
    eng.runSeconds(0.11);
    EXPECT_TRUE(shown(control->levelClearPanel.get()));
}

TEST_F(GamePlayControlTest, LatchedEndsIgnoreTheOtherFlag) {
    open("Level2", 0.f);
    eng.runFrame();
    ASSERT_TRUE(shown(control->gameOverPanel.get()));
    // The game over ending has already run, so this flag comes too late to start the other one.
    GamePlayControl::levelClear = true;
    eng.runFrames(30);
    EXPECT_FALSE(log.contains("LevelClear"));
    // Resuming from the end screen unfreezes without running the end step again.
    control->Resume();
    eng.runFrames(5);
    // gameOver is still set here. If the ending ran again it would freeze the game at once, so a
    // time scale of 1 proves that it did not.
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_TRUE(shown(control->gameplayPanel.get()));
}

// Here both flags rise before either ending has begun, unlike a flag that arrives after one is
// under way. Neither condition holds, so play continues unfrozen and no end panel appears.
TEST_F(GamePlayControlTest, BothFlagsInOneFrameRunNeitherEnd) {
    open("Level2", 50.f);
    eng.runFrame();
    GamePlayControl::levelClear = GamePlayControl::gameOver = true;
    eng.runSeconds(1.0);
    EXPECT_FALSE(log.contains("LevelClear"));
    EXPECT_FALSE(shown(control->gameOverPanel.get()));
    EXPECT_FALSE(shown(control->levelClearPanel.get()));
    EXPECT_EQ(timeScale(), 1.f);
}

TEST_F(GamePlayControlTest, AnimatedMissionHoldsEverything) {
    // With a level time of 0 the game would normally be over in the first frame, so this shows
    // that the countdown is held as well as the endings.
    open("Level2", 0.f);
    control->animatedMission = true;
    eng.runFrame();
    GamePlayControl::levelClear = true;
    eng.runSeconds(1.0);
    EXPECT_FALSE(GamePlayControl::gameOver);
    EXPECT_FALSE(log.contains("LevelClear"));
    EXPECT_EQ(control->levelTime, 0.f);
}

TEST_F(GamePlayControlTest, ChangeControlsCyclesModesAndIcons) {
    open("Level2", 50.f);
    eng.runFrame();
    auto& settings = platform::VehicleSettings::instance();
    struct Step {
        int mode;
        engine::SpritePtr icon;
        bool tilt;
        bool wheel;
    };
    // Starting from mode 1, three presses go through 2 and 3 and back to 1. The button shows what
    // the following press will choose: mode 2 steers by wheel under the tilt icon, and mode 3
    // steers by tilt under the arrow icon.
    for (const Step& s :
         {Step{2, control->tiltT, false, true}, Step{3, control->arrowT, true, false},
          Step{1, control->steerWheelT, false, false}}) {
        control->ChangeControls();
        EXPECT_EQ(control->Controls(), s.mode);
        EXPECT_EQ(control->controlsButton->image->sprite, s.icon);
        EXPECT_EQ(settings.useAccelerometerForSteering, s.tilt);
        EXPECT_EQ(settings.useSteeringWheelForSteering, s.wheel);
    }
}

TEST_F(GamePlayControlTest, PauseAndResume) {
    open("Level2", 50.f);
    eng.runFrame();
    control->Pause();
    EXPECT_FLOAT_EQ(timeScale(), 1e-7f);
    EXPECT_EQ(eng.listenerVolume(), 0.f);
    EXPECT_TRUE(shown(control->pausePanel.get()));
    float before = control->levelTime;
    eng.runFrames(60);
    // Paused time still creeps forward at 1e-7 of its speed, so the comparison allows a small
    // difference.
    EXPECT_NEAR(control->levelTime, before, 1e-4f);
    control->Resume();
    EXPECT_EQ(timeScale(), 1.f);
    EXPECT_EQ(eng.listenerVolume(), 1.f);
    EXPECT_TRUE(shown(control->gameplayPanel.get()));
    EXPECT_FALSE(shown(control->pausePanel.get()));
}

TEST_F(GamePlayControlTest, LoadsGoThroughTheLoadingSceneByBuildIndex) {
    struct Case {
        std::function<void(GamePlayControl&)> operation;
        const char* target;
    };
    const Case cases[] = {{[](GamePlayControl& g) { g.Restart(); }, "Level5"},
                          {[](GamePlayControl& g) { g.NextButton(); }, "Level6"},
                          {[](GamePlayControl& g) { g.MainMenu(); }, "MainMenu"}};
    for (const Case& c : cases) {
        open("Level5", 50.f);
        eng.runFrame();
        // Each load starts from a paused game, so the operation itself must restore the time
        // scale; the volume is left at 0.
        control->Pause();
        c.operation(*control);
        EXPECT_EQ(timeScale(), 1.f);
        EXPECT_EQ(eng.listenerVolume(), 0.f) << "the next scene restores the volume";
        eng.runFrame();
        EXPECT_EQ(eng.scenes().activeScene().name(), "LoadScreen");
        // The loading scene is given twenty frames before activation is requested, then three more
        // in which the target has to become the active scene.
        eng.runFrames(20);
        KivLoadScreen::Instance()->ActivateScene();
        eng.runFrames(3);
        EXPECT_EQ(eng.scenes().activeScene().name(), c.target);
    }
}

}  // namespace
