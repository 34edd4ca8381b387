/*
 * Holds the one mixer and swaps the device behind it; sources reach the mixer the same way
 * whichever device is set.
 */
#include "engine/audio/AudioSystem.h"

#include <string>

#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

// Starting with the null device keeps device_ non-null, so device() can dereference it from the
// start.
AudioSystem::AudioSystem() : device_(std::make_unique<NullAudioDevice>()) {}

AudioSystem& AudioSystem::instance() {
    static AudioSystem system;
    return system;
}

bool AudioSystem::openDevice() {
    if (device_->audible()) return true;
    std::string error;
    std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::Open(mixer_, &error);
    if (!device) {
        Log::info("No sound: the audio device did not open ({})", error);
        return false;
    }
    device_ = std::move(device);
    return true;
}

void AudioSystem::closeDevice() {
    device_ = std::make_unique<NullAudioDevice>();
}

}  // namespace engine
