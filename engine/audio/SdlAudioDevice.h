#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// The system's sound output through SDL2: 44.1 kHz stereo float, pulling from a mixer on
/// SDL's audio thread.
class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the default output; null with the reason in `error` when it cannot.
    static std::unique_ptr<SdlAudioDevice> Open(AudioMixer& mixer, std::string* error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool audible() const override { return true; }
    /// Frames the device has pulled so far (read from the main thread).
    std::uint64_t framesPulled() const;

private:
    SdlAudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
    std::uint64_t pulled_ = 0;
};

}  // namespace engine
