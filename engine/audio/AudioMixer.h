#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Mixes playing voices into interleaved stereo float frames. Sources start, update and stop
/// voices from the main thread; the device pulls `mix` from its own thread, so every call
/// takes the one lock. A voice plays its clip's samples at `pitch` times their rate,
/// resampled linearly, scaled by its volume and the listener volume; a voice that is not
/// looping falls silent at the clip's end and waits for its source to stop it.
class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;
    using VoiceId = std::uint32_t;

    VoiceId play(AudioClipPtr clip, float volume, float pitch, bool loop);
    /// Volume and pitch of a playing voice (sources refresh them every frame).
    void update(VoiceId voice, float volume, float pitch);
    void setPaused(VoiceId voice, bool paused);
    void stop(VoiceId voice);
    void stopAll();
    void setListenerVolume(float volume);
    /// Adds nothing; writes `frames` stereo frames (2 floats each) to `out`.
    void mix(float* out, int frames);
    int voiceCount() const;

private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        double position = 0.0;  // in clip samples
        float volume = 1.f;
        float pitch = 1.f;
        bool loop = false;
        bool paused = false;
    };
    Voice* find(VoiceId id);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId next_ = 1;
    float listenerVolume_ = 1.f;
};

}  // namespace engine
