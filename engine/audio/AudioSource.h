#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Playback state of a sound source. Playing advances in unscaled time times pitch, as a
/// sound device would; a clip that has played out stops unless it loops.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnEnable = false;

    void play();
    void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);
    void stop();
    void pause() { paused_ = true; }
    bool isPlaying() const;
    float playbackTime() const { return position_; }
    /// Every clip this source has started, in order (tests read it).
    const std::vector<AudioClipPtr>& playHistory() const { return history_; }

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    struct OneShot {
        AudioClipPtr clip;
        float remaining;
    };
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0.f;
    std::vector<OneShot> oneShots_;
    std::vector<AudioClipPtr> history_;
};

}  // namespace engine
