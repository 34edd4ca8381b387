/*
 * Sums the live voices into stereo frames. Control calls add, change and remove entries in one
 * shared voice list under the mutex, and mix walks that list under the same mutex, so a voice
 * cannot vanish halfway through a buffer. Voices are named by id, and a call with an id no longer
 * listed does nothing.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::VoiceId AudioMixer::play(AudioClipPtr clip, float volume, float pitch, bool loop) {
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = next_++;
    // Zero is skipped when the counter wraps, because sources store 0 for no voice.
    if (next_ == 0) next_ = 1;
    v.clip = std::move(clip);
    v.volume = volume;
    v.pitch = pitch;
    v.loop = loop;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// The caller must hold the mutex; the pointer is good only until voices_ next changes.
AudioMixer::Voice* AudioMixer::find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void AudioMixer::update(VoiceId voice, float volume, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) {
        v->volume = volume;
        v->pitch = pitch;
    }
}

void AudioMixer::setPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(voice)) v->paused = paused;
}

void AudioMixer::stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioMixer::setListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    listenerVolume_ = volume;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        const AudioClip* clip = v.clip.get();
        // A skipped voice keeps its position, so an unpaused one resumes where it stopped.
        if (v.paused || !clip || clip->samples.empty() || clip->sampleRate <= 0) continue;
        const float gain = v.volume * listenerVolume_;
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 moves 0.5 a frame.
        const double step = std::max(0.f, v.pitch) * clip->sampleRate / double(kSampleRate);
        const std::size_t n = clip->samples.size();
        const float* s = clip->samples.data();
        double pos = v.position;
        for (int i = 0; i < frames; ++i) {
            if (pos >= static_cast<double>(n)) {
                if (!v.loop) break;
                // Keeps the fraction past the end: with 100 samples, 100.5 wraps to 0.5.
                pos = std::fmod(pos, static_cast<double>(n));
            }
            const std::size_t a = static_cast<std::size_t>(pos);
            // The last sample blends toward the first in a loop, otherwise toward itself, so the
            // read stays in range.
            const std::size_t b = a + 1 < n ? a + 1 : (v.loop ? 0 : a);
            const float t = static_cast<float>(pos - static_cast<double>(a));
            const float sample = (s[a] + (s[b] - s[a]) * t) * gain;
            out[2 * i] += sample;
            out[2 * i + 1] += sample;
            pos += step;
        }
        v.position = pos;
    }
    // Many loud voices at once: clip rather than wrap.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
