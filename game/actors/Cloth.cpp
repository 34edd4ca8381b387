/*
 * Starts the linked sound on impact; a null reference stays silent.
 */
#include "game/actors/Cloth.h"

void Cloth::onCollisionBegin(const engine::Collision& /*collision*/) {
    engine::AudioSource* sound = cloth.get();
    if (sound && !sound->isPlaying()) sound->play();
}
