#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/camera/Noise.h"

/// Shakes its object around its start position along world X and Y: a large slow wobble plus
/// a small fast one, for as long as it is enabled. It owns the position meanwhile: every
/// frame overwrites it, so it belongs on a camera nothing else moves.
class CameraShake : public engine::Behaviour {
public:
    float bigRadius = 3.f;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2.f;

    void onStart() override;
    void onUpdate() override;

    const engine::Vec3& RestPosition() const { return initPos; }

private:
    engine::Ref<engine::SceneObject> myTransform;
    engine::Vec3 initPos{0.f};
    std::optional<Noise> noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;
};
