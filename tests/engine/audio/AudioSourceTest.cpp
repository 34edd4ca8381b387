/*
 * Checks when a source counts as playing, by stepping frames until its sounds have run out. The
 * fixture gives each test its own engine and source. Clips are made from a name and a length
 * alone, since these tests follow the playback clock and not the samples.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Frames until the source reports it is no longer playing (capped).
int framesUntilSilent(Engine& eng, const AudioSource& s, int cap = 1000) {
    int frames = 0;
    // The cap ends the loop for a source that never falls silent; the cap itself is then returned
    // and fails the caller's check.
    while (s.isPlaying() && frames < cap) {
        eng.runFrame();
        ++frames;
    }
    return frames;
}

class AudioSourceTest : public ::testing::Test {
protected:
    Engine eng;
    AudioSource* source = eng.createObject("speaker")->addComponent<AudioSource>();
};

TEST_F(AudioSourceTest, AClipStopsPlayingOnceItHasPlayedOut) {
    struct Case {
        float length, pitch, timeScale;
        // Expected frames are length / pitch * 60, so 0.5 / 2 * 60 = 15 and 1 / 0.5 * 60 = 120;
        // the time scale has no part in it.
        int frames;
    };
    // Sound runs on unscaled time times pitch, not on the game clock.
    for (Case c : {Case{0.5f, 1.f, 1.f, 30}, Case{0.5f, 2.f, 1.f, 15}, Case{0.5f, 1.f, 0.f, 30},
                   Case{1.f, 0.5f, 3.f, 120}}) {
        SCOPED_TRACE(testing::Message() << c.length << " " << c.pitch << " " << c.timeScale);
        eng.time().setTimeScale(c.timeScale);
        source->clip = makeClip("engine", c.length);
        source->pitch = c.pitch;
        source->play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_NEAR(framesUntilSilent(eng, *source), c.frames, 1);
    }
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingUntilStopped) {
    source->clip = makeClip("horn", 0.1f);
    source->loop = true;
    source->play();
    eng.runFrames(60);
    EXPECT_TRUE(source->isPlaying());
    // One second has passed, ten times the clip's length, so the clock must wrap and not just
    // grow.
    EXPECT_LT(source->playbackTime(), 0.1f);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndAreRecorded) {
    auto click = makeClip("click", 0.2f);
    auto crash = makeClip("crash", 0.5f);
    source->playOneShot(click);
    source->playOneShot(crash);
    EXPECT_TRUE(source->isPlaying());  // a one-shot alone counts as playing
    // The one-shots overlap, so the longer one decides: 0.5 * 60 = 30 frames, not the 42 of both
    // in a row.
    EXPECT_NEAR(framesUntilSilent(eng, *source), 30, 1);
    source->clip = makeClip("music", 10.f);
    source->play();
    source->playOneShot(nullptr);  // nothing to play: ignored
    ASSERT_EQ(source->playHistory().size(), 3u);
    EXPECT_EQ(source->playHistory()[0], click);
    EXPECT_EQ(source->playHistory()[1], crash);
    EXPECT_EQ(source->playHistory()[2]->name, "music");
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayOnEnableRestarts) {
    source->clip = makeClip("music", 10.f);
    source->play();
    source->playOneShot(makeClip("click", 1.f));
    source->object()->setActive(false);
    // Takes effect at once, with no frame run, for the clip and the one-shot alike.
    EXPECT_FALSE(source->isPlaying());
    source->playOnEnable = true;
    source->object()->setActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->playbackTime(), 0.f);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    eng.runFrames(3);
    // A paused clip keeps its position while frames go by.
    EXPECT_EQ(source->playbackTime(), 0.f);
}

}  // namespace
}  // namespace engine
