#pragma once

namespace engine {

class AudioMixer;

/// Where mixed sound goes. The null device plays nothing; sources keep their own playback
/// clocks either way, so a headless run behaves like one with sound.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual bool audible() const = 0;
};

/// No sound: headless runs, tests, and machines whose device will not open.
class NullAudioDevice final : public AudioDevice {
public:
    bool audible() const override { return false; }
};

}  // namespace engine
