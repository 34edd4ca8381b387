/*
 * Publishes the most recently started component as the shared instance and plays its clip on
 * request.
 */
#include "game/mission/CheckPointSoundEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

engine::Ref<CheckPointSoundEffect> CheckPointSoundEffect::instance;

void CheckPointSoundEffect::onStart() {
    instance = this;
    engine::engine().keepAcrossLoads(object());
}

void CheckPointSoundEffect::PlaySound() {
    // Without an AudioSource on the same object the call does nothing.
    if (auto* source = getComponent<engine::AudioSource>()) source->playOneShot(checkPointSound);
}
