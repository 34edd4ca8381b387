/*
 * Drives two audio timer components on a full engine and checks in which frames they start their
 * source. TimerRig builds one object holding a source and a timer, steps the engine frame by frame
 * and notes the clock whenever the source's play history has grown. The tests compare those
 * readings with windows one or two frames wide, a frame being 1/60 second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/util/audioTimeLoop.h"
#include "game/util/audioTimer.h"

using namespace engine;

namespace {

/// Clock readings of the frames in which the source was started.
template <typename Timer>
struct TimerRig {
    TimerRig(Engine& eng, float clipLength) {
        SceneObject* o = eng.createObject("Ambient");
        source = o->addComponent<AudioSource>();
        source->clip = makeClip("wind", clipLength);
        timer = o->addComponent<Timer>();
        timer->AudioFile = source;
    }
    std::vector<double> run(Engine& eng, int frames) {
        std::vector<double> starts;
        for (int i = 0; i < frames; ++i) {
            // Growth during the frame marks a start, so a play made before run(), such as the
            // direct play() in the waiting test, is not reported.
            std::size_t before = source->playHistory().size();
            eng.runFrame();
            if (source->playHistory().size() != before) starts.push_back(eng.time().time());
        }
        return starts;
    }
    AudioSource* source = nullptr;
    Timer* timer = nullptr;
};

TEST(AudioTimer, DefaultDelayPlaysOnceAtFourAndAHalfSeconds) {
    Engine eng;
    TimerRig<audioTimer> rig(eng, 1.f);
    auto starts = rig.run(eng, 60 * 10);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GE(starts[0], 4.5);
    // The clock moves in steps, so the first frame at or past 4.5 can be up to one frame late,
    // about 4.517.
    EXPECT_LT(starts[0], 4.5 + 1.0 / 60.0);
    EXPECT_TRUE(rig.timer->enterd);
}

TEST(AudioTimer, SceneStartingAtANonWholeClockCountsFromTheTruncatedSecond) {
    Engine eng;
    eng.runSeconds(12.7);
    ASSERT_LT(eng.time().time(), 12.8);
    TimerRig<audioTimer> rig(eng, 1.f);
    auto starts = rig.run(eng, 60 * 6);
    // The clock of 12.7 is cut to 12, so the sound is due at 12 + 4.5 = 16.5 and not at 17.2.
    EXPECT_EQ(rig.timer->StartTime, 12);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_GE(starts[0], 16.5);
    EXPECT_LT(starts[0], 16.5 + 1.0 / 60.0);
}

TEST(AudioTimer, SourceAlreadyPlayingIsWaitedForThenPlayedOnceMore) {
    Engine eng;
    TimerRig<audioTimer> rig(eng, 6.f);
    rig.source->play();  // playing on its own until clock 6
    auto starts = rig.run(eng, 60 * 14);
    ASSERT_EQ(starts.size(), 1u);
    // The delay is over at 4.5, but the clip plays until 6, so the timer's own start comes after
    // that.
    EXPECT_GE(starts[0], 6.0);
    EXPECT_LT(starts[0], 6.0 + 2.0 / 60.0);
}

TEST(AudioTimer, TinyTimeScaleHoldsTheDelay) {
    Engine eng;
    eng.time().setTimeScale(1e-5f);
    TimerRig<audioTimer> rig(eng, 1.f);
    // The 600 frames move the scaled clock by just 10 * 1e-5 = 0.0001 seconds, far short of 4.5.
    EXPECT_TRUE(rig.run(eng, 60 * 10).empty());
}

TEST(AudioTimeLoop, ZeroDelayStartsInTheFirstFrameAndRestartsTheFrameAfterEachEnd) {
    Engine eng;
    TimerRig<audioTimeLoop> rig(eng, 0.5f);
    auto starts = rig.run(eng, 60 * 2);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_NEAR(starts[0], 1.0 / 60.0, 1e-9);
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i] - starts[i - 1], 0.5 + 1.0 / 60.0, 1.0 / 60.0 + 1e-6);
    EXPECT_FALSE(rig.timer->enterd);
}

TEST(AudioTimeLoop, EnterdSetByTheSceneNeverPlays) {
    Engine eng;
    TimerRig<audioTimeLoop> rig(eng, 0.5f);
    // Set before the first frame, so the timer sees the flag from its start; 120 frames would
    // otherwise hold at least three plays, as in the test above.
    rig.timer->enterd = true;
    EXPECT_TRUE(rig.run(eng, 120).empty());
}

}  // namespace
