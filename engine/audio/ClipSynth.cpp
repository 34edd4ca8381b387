/*
 * Builds short sounds from sine tones and seeded noise. Each generator fills a zeroed buffer
 * sample by sample, by adding tones, or both, and Finish scales the result to a chosen peak and
 * wraps it as a clip. Amplitudes inside a generator therefore set the balance between its parts,
 * not the final loudness. The lookup by name keeps what it makes, while a direct call to a
 * generator makes a new clip.
 */
#include "engine/audio/ClipSynth.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.f * math::kPi;

// A small deterministic noise source, so every run makes the same clips.
struct Noise {
    // Must start nonzero: the xors and shifts turn 0 into 0, and every sample would be -1.
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing the 32-bit state by 2^31 gives 0 to 2, which the subtraction moves to about -1
        // to 1.
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

std::vector<float> Buffer(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * ClipSynth::kRate), 0.f);
}

float Time(std::size_t i) {
    return static_cast<float>(i) / ClipSynth::kRate;
}

AudioClipPtr Finish(const char* name, std::vector<float> s, float peak = 0.8f) {
    float top = 0.f;
    for (float v : s) top = std::max(top, std::fabs(v));
    // A buffer of zeros is left alone, which avoids dividing by zero.
    if (top > 0.f)
        for (float& v : s) v *= peak / top;
    return makeClip(name, std::move(s), ClipSynth::kRate);
}

// A decaying tone: frequency in Hz, start and decay time in seconds.
void Tone(std::vector<float>& s, float freq, float start, float decay, float amp) {
    // Adds to what is there, so tones overlap; a start past the end adds nothing.
    for (std::size_t i = static_cast<std::size_t>(start * ClipSynth::kRate); i < s.size(); ++i) {
        const float t = Time(i) - start;
        // After decay seconds the tone is down to 1/e, about 37 percent.
        s[i] += amp * std::sin(kTwoPi * freq * t) * std::exp(-t / decay);
    }
}

}  // namespace

AudioClipPtr ClipSynth::engineLoop() {
    auto s = Buffer(1.f);
    // Whole cycles in one second at every partial: the loop point is seamless.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        float v = 0.f;
        for (int h = 1; h <= 6; ++h) v += std::sin(kTwoPi * 50.f * h * t) / static_cast<float>(h);
        // The firing pulse of four cylinders.
        v *= 0.7f + 0.3f * std::sin(kTwoPi * 25.f * t);
        s[i] = v;
    }
    return Finish("engine", std::move(s), 0.5f);
}

AudioClipPtr ClipSynth::firework(int variant) {
    const float length = variant == 2 ? 1.6f : 1.2f;
    auto s = Buffer(length);
    Noise noise{variant == 2 ? 0x2468ace1u : 0x13579bdfu};
    float low = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float n = noise.next();
        // A one-pole low-pass: each step closes 8 percent of the gap to the new noise value, which
        // smooths out fast changes.
        low += (n - low) * 0.08f;  // a dull bang under the bright burst
        float v = (0.6f * n + 1.4f * low) * std::exp(-t / 0.12f);
        // Crackle: sparse clicks fading through the tail.
        if (t > 0.15f && noise.next() > 0.985f) v += 0.5f * noise.next() * std::exp(-t / 0.6f);
        // About 0.75 percent of tail samples click: the noise spans a range of 2, and only the top
        // 0.015 of it passes the test.
        s[i] = v;
    }
    Tone(s, variant == 2 ? 48.f : 60.f, 0.f, 0.2f, 0.8f);
    return Finish(variant == 2 ? "firework-2" : "firework-1", std::move(s));
}

AudioClipPtr ClipSynth::gateChime() {
    auto s = Buffer(0.9f);
    Tone(s, 880.f, 0.f, 0.3f, 0.6f);
    Tone(s, 1318.5f, 0.12f, 0.35f, 0.5f);
    return Finish("gate", std::move(s), 0.7f);
}

AudioClipPtr ClipSynth::ringPickup() {
    auto s = Buffer(0.45f);
    const float notes[] = {1046.5f, 1318.5f, 1568.f, 2093.f};
    // The notes enter at 0, 0.07, 0.14 and 0.21 seconds and ring over one another.
    for (int k = 0; k < 4; ++k) Tone(s, notes[k], 0.07f * static_cast<float>(k), 0.12f, 0.5f);
    return Finish("ring", std::move(s), 0.6f);
}

AudioClipPtr ClipSynth::crashThud() {
    auto s = Buffer(0.6f);
    Noise noise{0x0badf00du};
    float low = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        low += (noise.next() - low) * 0.03f;
        s[i] = 2.f * low * std::exp(-t / 0.15f);
    }
    Tone(s, 45.f, 0.f, 0.18f, 1.f);
    Tone(s, 90.f, 0.f, 0.08f, 0.5f);
    return Finish("crash", std::move(s), 0.9f);
}

AudioClipPtr ClipSynth::menuClick() {
    auto s = Buffer(0.06f);
    Tone(s, 2000.f, 0.f, 0.008f, 1.f);
    Tone(s, 600.f, 0.f, 0.015f, 0.6f);
    return Finish("click", std::move(s), 0.5f);
}

AudioClipPtr ClipSynth::cheers() {
    auto s = Buffer(2.5f);
    Noise noise{0x600dcafeu};
    float band = 0.f, slow = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float n = noise.next();
        band += (n - band) * 0.25f;  // voices: a band of noise, not hiss
        // A far slower filter on separate draws, so the loudness drifts instead of holding level.
        slow += (noise.next() - slow) * 0.0005f;
        // Rises over the first 0.3 seconds and falls over the last 0.8: at 2.1 seconds it is 0.4 /
        // 0.8 = 0.5.
        const float swell = std::min(1.f, t / 0.3f) * std::min(1.f, (2.5f - t) / 0.8f);
        s[i] = (band - n * 0.1f) * (0.6f + 4.f * std::fabs(slow)) * swell;
    }
    return Finish("cheer", std::move(s), 0.6f);
}

AudioClipPtr ClipSynth::train() {
    auto s = Buffer(3.f);
    Noise noise{0x7a1b0c3du};
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // The horn: a minor third held for a second and a half.
        float v = 0.f;
        if (t < 1.5f) {
            // The ramps keep the horn from clicking on and off; at 1.4 seconds the factor is 0.1 /
            // 0.2 = 0.5.
            const float env = std::min(1.f, t / 0.05f) * std::min(1.f, (1.5f - t) / 0.2f);
            for (float f : {311.f, 370.f})
                for (int h = 1; h <= 3; ++h)
                    v += env * 0.3f * std::sin(kTwoPi * f * h * t) / static_cast<float>(h);
        }
        // Wheels over rail joints, four clacks a second.
        const float beat = std::fmod(t, 0.25f);
        // The beat time restarts at 0 every quarter second, so the burst is loudest there and
        // mostly gone 0.06 seconds later.
        v += 0.5f * noise.next() * std::exp(-beat / 0.02f);
        s[i] = v;
    }
    return Finish("train", std::move(s), 0.7f);
}

AudioClipPtr ClipSynth::named(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, AudioClipPtr, std::less<>> made;
    // Held through the synthesis too, so two threads asking for one name share a single clip.
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    AudioClipPtr clip;
    if (name == "engine")
        clip = engineLoop();
    else if (name == "firework-1")
        clip = firework(1);
    else if (name == "firework-2")
        clip = firework(2);
    else if (name == "gate")
        clip = gateChime();
    else if (name == "ring")
        clip = ringPickup();
    else if (name == "crash")
        clip = crashThud();
    else if (name == "click")
        clip = menuClick();
    else if (name == "cheer")
        clip = cheers();
    else if (name == "train")
        clip = train();
    // An unknown name is not stored, so the map holds no null clips.
    if (clip) made.emplace(std::string(name), clip);
    return clip;
}

}  // namespace engine
