#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

/// A ride's sound rig: once a second the distance of `car` from a fixed point sets a speed
/// that drives a volume and the train's pitch; cheers play from 77 s, the train stops at 79 s.
class VelocityPositionRattler : public engine::Behaviour {
public:
    float speed = 0.f;
    engine::Vec3 FirstPosition{0.f};
    engine::Ref<engine::SceneObject> car;
    engine::Ref<engine::AudioSource> audioFile;
    engine::Ref<engine::AudioSource> Train;
    engine::Ref<engine::AudioSource> Cheers;
    bool CheersStop = false;

    void onUpdate() override;

private:
    float delayTime = 0.f;
};
