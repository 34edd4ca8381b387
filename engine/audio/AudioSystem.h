#pragma once

#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

/// The process's sound: one mixer that every playing source feeds, and the device it plays
/// on (the null device until a window app opens the real one).
class AudioSystem {
public:
    static AudioSystem& instance();

    AudioMixer& mixer() { return mixer_; }
    AudioDevice& device() { return *device_; }
    /// Opens the system's output; when it cannot, logs one information line and keeps the
    /// null device. True when sound can be heard.
    bool openDevice();
    /// Back to the null device (the real one closes).
    void closeDevice();

private:
    AudioSystem();
    AudioMixer mixer_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
