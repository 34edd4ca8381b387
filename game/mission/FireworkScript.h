#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Sits on the root of each player vehicle: a firework sound for every destination reached.
class FireworkScript : public engine::Behaviour {
private:
    engine::Ref<engine::AudioSource> myAudio;

public:
    std::vector<engine::AudioClipPtr> sound;

    void onCreate() override;
    /// Plays one of `sound`, drawn uniformly, as a one-shot.
    void CheckPoint();
};
