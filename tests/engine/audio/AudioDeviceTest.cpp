/*
 * Exercises sound from the output device down to clip files: opening the device, keeping mixer
 * voices in step with sources, distance falloff, synthesized clips and WAV loading. The audio
 * system and its mixer are shared by the whole process, so one test closes the device it opened
 * and another clears all voices before counting them. Engine frames move the sources' clocks,
 * while the mix is pulled either by SDL's thread or by a direct call to mix().
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(AudioDevice, OpensThroughSdlAndPullsTheMix) {
    // SDL's silent driver runs a real audio thread without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem& audio = AudioSystem::instance();
    ASSERT_TRUE(audio.openDevice());
    EXPECT_TRUE(audio.device().audible());
    auto* sdl = dynamic_cast<SdlAudioDevice*>(&audio.device());
    ASSERT_TRUE(sdl);
    // SDL pulls from its own thread, so the test has to poll. The deadline turns a thread that
    // never pulls into a failed check instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sdl->framesPulled() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(sdl->framesPulled(), 0u);
    audio.closeDevice();
    EXPECT_FALSE(audio.device().audible());
}

TEST(AudioDevice, ADeviceThatWillNotOpenLeavesTheNullDeviceWithOneLine) {
    // The last argument replaces a value already set, such as the driver name from the test above.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    AudioSystem& audio = AudioSystem::instance();
    EXPECT_FALSE(audio.openDevice());
    EXPECT_FALSE(audio.device().audible());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.errorCount(), 0);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // line begins with this text. The reason after the bracket is left open.
    EXPECT_EQ(log.lines()[0].text.rfind("No sound: the audio device did not open (", 0), 0u);
    // Playback clocks run on: a clip still plays out.
    Engine eng;
    auto* source = eng.createObject("speaker")->addComponent<AudioSource>();
    source->clip = ClipSynth::named("click");
    source->play();
    EXPECT_TRUE(source->isPlaying());
    eng.runFrames(10);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSourceVoices, FollowThePlaybackClocks) {
    Engine eng;
    AudioMixer& mixer = AudioSystem::instance().mixer();
    // Voices left by other tests in the same process would upset the counts below.
    mixer.stopAll();
    auto* source = eng.createObject("speaker")->addComponent<AudioSource>();
    source->clip = ClipSynth::named("engine");
    source->loop = true;
    source->play();
    source->playOneShot(ClipSynth::named("click"));
    // The looping clip and the one-shot each hold a voice of their own.
    EXPECT_EQ(mixer.voiceCount(), 2);
    eng.runFrames(10);  // the click has played out
    EXPECT_EQ(source->voiceCount(), 1);
    EXPECT_EQ(mixer.voiceCount(), 1);
    // The frozen game's listener volume reaches the mix.
    eng.setListenerVolume(0.f);
    eng.runFrame();
    // Each frame holds a left and a right sample, so 256 frames need 512 floats.
    std::vector<float> out(256 * 2);
    mixer.mix(out.data(), 256);
    for (float v : out) ASSERT_EQ(v, 0.f);
    eng.setListenerVolume(1.f);
    eng.runFrame();
    mixer.mix(out.data(), 256);
    float loudest = 0.f;
    for (float v : out) loudest = std::max(loudest, std::fabs(v));
    EXPECT_GT(loudest, 0.1f);
    // Destruction is carried out by the next frame. The looping voice would not end by itself, so
    // it must go with its object.
    eng.destroy(source->object());
    eng.runFrame();
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioSourceVoices, SpatialSourcesFallOffWithDistanceToTheCamera) {
    Engine eng;
    SceneObject* cam = eng.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    auto* source = eng.createObject("horn")->addComponent<AudioSource>();
    source->volume = 0.8f;
    eng.runFrame();
    struct Case {
        float distance;
        bool spatial;
        float volume;
    };
    // Spatial volume is 0.8 * 5 / distance once past the near range: at 20 that gives 0.2, while
    // at 3 it stays at the full 0.8. Between 149 and 151 it is cut to zero, and a non-spatial
    // source ignores its distance of 100.
    for (Case c : {Case{100.f, false, 0.8f}, Case{3.f, true, 0.8f}, Case{20.f, true, 0.2f},
                   Case{149.f, true, 0.8f * 5.f / 149.f}, Case{151.f, true, 0.f}}) {
        SCOPED_TRACE(c.distance);
        source->spatial = c.spatial;
        // The camera is never moved from the origin, so z is the distance.
        source->object()->setPosition({0.f, 0.f, c.distance});
        EXPECT_NEAR(source->effectiveVolume(), c.volume, 1e-5f);
    }
}

TEST(ClipSynthClips, AreAudibleRepeatableAndShared) {
    for (const char* name : {"engine", "firework-1", "firework-2", "gate", "ring", "crash", "click",
                             "cheer", "train"}) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = ClipSynth::named(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, ClipSynth::kRate);
        EXPECT_NEAR(clip->length, static_cast<float>(clip->samples.size()) / ClipSynth::kRate,
                    1e-6f);
        float peak = 0.f;
        for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
        // A peak over 0.3 shows the clip is audible; one of at most 1 keeps it within range at
        // full volume.
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.f);
        EXPECT_EQ(ClipSynth::named(name), clip);  // made once
    }
    EXPECT_EQ(ClipSynth::named("bagpipes"), nullptr);
    // Compares sample values, not pointers, so the noise must come out the same however often it
    // is generated.
    EXPECT_EQ(ClipSynth::firework(1)->samples, ClipSynth::firework(1)->samples);
    // The engine loop joins up: its last sample leads smoothly into its first.
    const AudioClipPtr loop = ClipSynth::engineLoop();
    const auto& e = loop->samples;
    // A larger jump at the wrap would be heard as a click on each round of the loop.
    EXPECT_LT(std::fabs(e.back() - e.front()), 0.05f);
}

// A 16-bit stereo WAV written here: SDL reads it into a mono float clip.
TEST(WavFileLoad, ReadsPcmAndRejectsDamage) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Both helpers write the host's byte order, and WAV fields are little-endian, so they presume
    // a little-endian host.
    auto put32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<char*>(&v), 4); };
    auto put16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<char*>(&v), 2); };
    const int frames = 100;
    {
        // The stream closes at the end of this block, which puts the whole file on disk before it
        // is loaded.
        std::ofstream f(dir / "beep.wav", std::ios::binary);
        f.write("RIFF", 4);
        // Counts the bytes after this field: 4 for the WAVE tag, 24 for the format chunk, 8 for
        // the data header and 400 of samples, 436 in all.
        put32(f, 36 + frames * 4);
        f.write("WAVEfmt ", 8);
        put32(f, 16);
        // From here: PCM, two channels, 8000 frames a second, 32000 bytes a second, 4 bytes a
        // frame, 16 bits a sample.
        put16(f, 1);
        put16(f, 2);
        put32(f, 8000);
        put32(f, 8000 * 4);
        put16(f, 4);
        put16(f, 16);
        f.write("data", 4);
        put32(f, frames * 4);
        for (int i = 0; i < frames; ++i) {
            // 16384 / 32768 = 0.5 on both channels, so their mono mix is 0.5 as well.
            put16(f, static_cast<std::uint16_t>(16384));
            put16(f, static_cast<std::uint16_t>(16384));
        }
    }
    std::string error;
    AudioClipPtr clip = WavFile::Load(dir / "beep.wav", &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "beep");
    EXPECT_EQ(clip->sampleRate, 8000);
    // One sample per frame, not one per channel, shows the stereo pair was merged.
    ASSERT_EQ(clip->samples.size(), static_cast<std::size_t>(frames));
    EXPECT_NEAR(clip->samples[50], 0.5f, 1e-3f);
    EXPECT_NEAR(clip->length, frames / 8000.f, 1e-6f);

    std::ofstream(dir / "broken.wav", std::ios::binary) << "RIFF....WAVEjunk";
    EXPECT_FALSE(WavFile::Load(dir / "broken.wav", &error));
    EXPECT_NE(error.find("broken.wav"), std::string::npos);
    EXPECT_FALSE(WavFile::Load(dir / "missing.wav", &error));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
