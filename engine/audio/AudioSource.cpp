/*
 * Ties a component to mixer voices: play and playOneShot start them, and onUpdate moves this
 * source's own clock, stops voices whose time is up, then sends fresh volume and pitch for the
 * rest. The clock, not the mixer, decides when a sound is over, so isPlaying works without a
 * device. Voice id 0 means no main voice; one-shots are kept in their own list.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
AudioMixer& mixer() {
    return AudioSystem::instance().mixer();
}
}  // namespace

AudioSource::~AudioSource() {
    // The mixer outlives every source: no voice may point at a source that is gone.
    if (voice_) mixer().stop(voice_);
    for (auto& s : oneShots_) mixer().stop(s.voice);
}

void AudioSource::play() {
    // Without a clip the call changes nothing, and a sound already playing goes on.
    if (!clip) return;
    if (voice_) mixer().stop(voice_);
    playing_ = true;
    paused_ = false;
    position_ = 0.f;
    history_.push_back(clip);
    voice_ = mixer().play(clip, effectiveVolume(), pitch, loop);
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    const AudioMixer::VoiceId v =
        mixer().play(oneShot, effectiveVolume() * volumeScale, pitch, false);
    oneShots_.push_back({oneShot, oneShot->length, volumeScale, v});
    history_.push_back(oneShot);
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.f;
    if (voice_) mixer().stop(voice_);
    voice_ = 0;
    for (auto& s : oneShots_) mixer().stop(s.voice);
    oneShots_.clear();
}

void AudioSource::pause() {
    paused_ = true;
    // Only the main voice halts; one-shots run on, and isPlaying stays true until they finish.
    if (voice_) mixer().setPaused(voice_, true);
}

bool AudioSource::isPlaying() const {
    return (playing_ && !paused_) || !oneShots_.empty();
}

int AudioSource::voiceCount() const {
    return (voice_ ? 1 : 0) + static_cast<int>(oneShots_.size());
}

float AudioSource::DistanceGain() const {
    if (!spatial || !object() || !Engine::hasCurrent()) return 1.f;
    Camera* listener = Engine::current().mainCamera();
    if (!listener) return 1.f;
    const float d = glm::length(object()->position() - listener->object()->position());
    // The far limit is tested first, so it wins if minDistance is the larger.
    if (d >= maxDistance) return 0.f;
    if (d <= minDistance || d <= 0.f) return 1.f;
    // With minDistance 5, a listener 20 units away hears 5 / 20 = 0.25 of the volume.
    return minDistance / d;
}

float AudioSource::effectiveVolume() const {
    return volume * DistanceGain();
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onUpdate() {
    // Scaled by pitch to match the mixer's step: at pitch 2 a 3 second clip ends after 1.5
    // seconds.
    float dt = Engine::current().time().unscaledDeltaTime() * std::max(pitch, 0.f);
    if (playing_ && !paused_ && clip) {
        position_ += dt;
        if (position_ >= clip->length) {
            if (loop && clip->length > 0.f) {
                position_ = std::fmod(position_, clip->length);
            } else {
                playing_ = false;
                if (voice_) mixer().stop(voice_);
                voice_ = 0;
            }
        }
    }
    for (auto& s : oneShots_) s.remaining -= dt;
    std::erase_if(oneShots_, [](const OneShot& s) {
        if (s.remaining > 0.f) return false;
        // The voice must be stopped before its entry goes, or its id would be lost and it would
        // stay in the mixer.
        mixer().stop(s.voice);
        return true;
    });
    AudioMixer& m = mixer();
    m.setListenerVolume(Engine::current().listenerVolume());
    const float v = effectiveVolume();
    if (voice_) m.update(voice_, v, pitch);
    for (auto& s : oneShots_) m.update(s.voice, v * s.volumeScale, pitch);
}

}  // namespace engine
