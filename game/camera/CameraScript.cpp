/*
 * Eases a camera towards a chosen mount, while the easing speed itself glides to its goal.
 */
#include "game/camera/CameraScript.h"

#include <cmath>

#include "engine/core/Engine.h"

void CameraScript::ChangeToTransform2() {
    targetTransform = camTransform2;
}

void CameraScript::IncreaseLerpSpeed() {
    lerpSpeed = 3.f;
}

void CameraScript::DecreaseLerpSpeed() {
    lerpSpeed = 1.f;
}

void CameraScript::onStart() {
    // Start resets both speeds and the mount, so a switch made earlier is overwritten.
    lerpSpeed = 1.f;
    currentLerpSpeed = 1.f;
    targetTransform = camTransform1;
}

void CameraScript::onFixedUpdate() {
    const float dt = engine::time().deltaTime();
    // From 1 towards 3 in a 0.02 s step the speed becomes 1 + 2 * 0.02 = 1.04; within 0.1 of the
    // goal it snaps to it.
    if (std::abs(lerpSpeed - currentLerpSpeed) > 0.1f)
        currentLerpSpeed += (lerpSpeed - currentLerpSpeed) * engine::math::clamp01(dt);
    else
        currentLerpSpeed = lerpSpeed;

    engine::SceneObject* mount = targetTransform.get();
    if (!mount) return;
    // Clamped so that a long step lands on the mount instead of passing it.
    const float f = engine::math::clamp01((dt * 6.f) * currentLerpSpeed);
    engine::SceneObject* self = object();
    const engine::Vec3 p = self->position();
    self->setPositionAndRotation(p + (mount->position() - p) * f,
                                 engine::math::slerp(self->rotation(), mount->rotation(), f));
}
