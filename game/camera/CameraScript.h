#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// Eases its camera towards a mount point in every physics step; scene events or buttons
/// switch it once to a second mount point and raise or lower its easing speed.
class CameraScript : public engine::Behaviour {
public:
    /// Set in the scene: the mount point used from the start.
    engine::Ref<engine::SceneObject> camTransform1;
    /// Set in the scene: the mount point `ChangeToTransform2` switches to.
    engine::Ref<engine::SceneObject> camTransform2;

    void ChangeToTransform2();
    void IncreaseLerpSpeed();
    void DecreaseLerpSpeed();

    engine::SceneObject* TargetTransform() const { return targetTransform.get(); }
    float LerpSpeed() const { return lerpSpeed; }
    float CurrentLerpSpeed() const { return currentLerpSpeed; }

    void onStart() override;
    void onFixedUpdate() override;

private:
    engine::Ref<engine::SceneObject> targetTransform;
    float lerpSpeed = 1.f;
    float currentLerpSpeed = 1.f;
};
