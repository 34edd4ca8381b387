#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

/// A sound source. Its playback clock advances in unscaled time times pitch, as a sound
/// device would, and decides when a clip has played out (unless it loops); the mixer plays
/// the same clips on the device while they last. With `spatial` set, the volume falls off
/// with the distance to the main camera: full up to `minDistance`, then as minDistance / d,
/// silent beyond `maxDistance`.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playOnEnable = false;
    bool spatial = false;
    float minDistance = 5.f;
    float maxDistance = 150.f;

    ~AudioSource() override;

    void play();
    void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.f);
    void stop();
    void pause();
    bool isPlaying() const;
    float playbackTime() const { return position_; }
    /// Every clip this source has started, in order (tests read it).
    const std::vector<AudioClipPtr>& playHistory() const { return history_; }
    /// `volume` after the distance fall-off (the listener volume applies in the mixer).
    float effectiveVolume() const;
    /// Voices this source has in the mixer now.
    int voiceCount() const;

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    struct OneShot {
        AudioClipPtr clip;
        float remaining;
        float volumeScale;
        AudioMixer::VoiceId voice;
    };
    float DistanceGain() const;
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0.f;
    AudioMixer::VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    std::vector<AudioClipPtr> history_;
};

}  // namespace engine
