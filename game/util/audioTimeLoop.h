#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Plays a source `timer` seconds of game clock after its scene started, and again in every
/// frame that finds it stopped, so it repeats with at most one frame's gap.
class audioTimeLoop : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> AudioFile;
    float timer = 0.f;
    int StartTime = 0;
    bool enterd = false;

    void Main() {}

    void onStart() override;
    void onUpdate() override;
};
