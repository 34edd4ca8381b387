#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Sounds when anything collides with it, unless the sound is still playing.
class Cloth : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> cloth;

    void onCollisionBegin(const engine::Collision& collision) override;
};
