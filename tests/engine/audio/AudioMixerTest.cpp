#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// A clip at the mixer's own rate whose samples count up: 0.1, 0.2, ...
AudioClipPtr Ramp(int n) {
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = 0.1f * static_cast<float>(i + 1);
    return makeClip("ramp", std::move(s), AudioMixer::kSampleRate);
}

std::vector<float> Mix(AudioMixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 7.f);
    m.mix(out.data(), frames);
    return out;
}

TEST(AudioMixer, MixesVoicesWithVolumePitchAndListenerVolume) {
    AudioMixer m;
    const auto clip = Ramp(4);
    m.play(clip, 0.5f, 1.f, false);
    auto out = Mix(m, 6);
    // Both channels, scaled by the volume; silence after the end (not the 7s left in).
    const float expected[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.f, 0.f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << i;
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);
    }
    // Twice the pitch skips every other sample; a second voice adds; the listener scales all.
    AudioMixer fast;
    fast.play(clip, 1.f, 2.f, false);
    fast.play(clip, 1.f, 1.f, false);
    fast.setListenerVolume(0.5f);
    out = Mix(fast, 2);
    EXPECT_NEAR(out[0], 0.5f * (0.1f + 0.1f), 1e-6f);
    EXPECT_NEAR(out[2], 0.5f * (0.3f + 0.2f), 1e-6f);
    // Half the pitch interpolates between samples.
    AudioMixer slow;
    slow.play(clip, 1.f, 0.5f, false);
    out = Mix(slow, 2);
    EXPECT_NEAR(out[2], 0.15f, 1e-6f);
}

TEST(AudioMixer, LoopsWrapStopAndPauseSilence) {
    AudioMixer m;
    const auto id = m.play(Ramp(3), 1.f, 1.f, true);
    auto out = Mix(m, 5);
    EXPECT_NEAR(out[6], 0.1f, 1e-6f);  // frame 3 wraps to sample 0
    EXPECT_NEAR(out[8], 0.2f, 1e-6f);
    m.setPaused(id, true);
    out = Mix(m, 2);
    EXPECT_EQ(out[0], 0.f);
    m.setPaused(id, false);
    m.update(id, 2.f, 1.f);
    out = Mix(m, 1);
    EXPECT_NEAR(out[0], 0.6f, 1e-6f);  // went on where it paused, louder
    m.stop(id);
    EXPECT_EQ(m.voiceCount(), 0);
    m.stop(id);  // twice is harmless
    // A silent clip (length only) and a loud pile-up: no sound from one, clipped sum of the other.
    m.play(makeClip("silent", 1.f), 1.f, 1.f, false);
    for (int i = 0; i < 20; ++i) m.play(Ramp(3), 1.f, 1.f, false);
    out = Mix(m, 3);
    EXPECT_EQ(out[4], 1.f);
}

}  // namespace
}  // namespace engine
