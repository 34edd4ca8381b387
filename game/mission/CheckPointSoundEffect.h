#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The shared sound of a passed gate; it survives scene loads, and the last one started plays.
class CheckPointSoundEffect : public engine::Behaviour {
public:
    engine::AudioClipPtr checkPointSound;
    static engine::Ref<CheckPointSoundEffect> instance;

    void onStart() override;
    void PlaySound();
};
