/*
 * Adds two noise signals per axis to a start position taken once, so the offsets never accumulate.
 */
#include "game/camera/CameraShake.h"

void CameraShake::onStart() {
    myTransform = object();
    initPos = object()->position();
    // The speeds are fixed here, so changing them later has no effect, while the radii are read
    // every frame.
    noiseBigX.emplace(bigSpeed);
    noiseBigY.emplace(bigSpeed);
    noiseSmallX.emplace(smallSpeed);
    noiseSmallY.emplace(smallSpeed);
}

void CameraShake::onUpdate() {
    engine::SceneObject* shaken = myTransform.get();
    if (!shaken) return;
    const float a = noiseBigX->Update();
    const float b = noiseSmallX->Update();
    const float c = noiseBigY->Update();
    const float d = noiseSmallY->Update();
    shaken->setPosition(initPos + engine::Vec3(b * smallRadius + a * bigRadius,
                                               d * smallRadius + c * bigRadius, 0.f));
}
