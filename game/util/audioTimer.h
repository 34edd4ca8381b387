#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Plays a source once, `timer` seconds of game clock after its scene started (counted from
/// the start clock truncated to whole seconds).
class audioTimer : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> AudioFile;
    float timer = 4.5f;
    int StartTime = 0;
    bool enterd = false;

    void Main() {}

    void onStart() override;
    void onUpdate() override;
};
