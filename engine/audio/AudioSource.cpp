#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

void AudioSource::play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0.f;
    history_.push_back(clip);
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float /*volumeScale*/) {
    if (!oneShot) return;
    oneShots_.push_back({oneShot, oneShot->length});
    history_.push_back(oneShot);
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.f;
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    return (playing_ && !paused_) || !oneShots_.empty();
}

void AudioSource::onEnable() {
    if (playOnEnable) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onUpdate() {
    float dt = Engine::current().time().unscaledDeltaTime() * std::max(pitch, 0.f);
    if (playing_ && !paused_ && clip) {
        position_ += dt;
        if (position_ >= clip->length) {
            if (loop && clip->length > 0.f)
                position_ = std::fmod(position_, clip->length);
            else
                playing_ = false;
        }
    }
    for (auto& s : oneShots_) s.remaining -= dt;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0.f; });
}

}  // namespace engine
