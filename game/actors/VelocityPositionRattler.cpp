/*
 * Samples a distance about once a second to set `speed`, applies it to the sounds, and starts or
 * stops two of them at fixed clock times.
 */
#include "game/actors/VelocityPositionRattler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void VelocityPositionRattler::onUpdate() {
    const double clock = engine::time().time();
    const float dt = engine::time().deltaTime();
    if (clock > delayTime) {
        delayTime = static_cast<float>(clock + 1.0);
        // A frozen frame has no time to divide by; the last speed stands.
        if (engine::SceneObject* target = car.get(); target && dt > 0.f) {
            // At 100 units and dt 0.02 this gives 100 / 500 / 0.02 = 10, and a volume of 0.33.
            speed = glm::length(target->position() - FirstPosition) / 500.f / dt;
            if (engine::AudioSource* a = audioFile.get()) a->volume = speed / 30.f;
            engine::Log::info("{}", speed);
        }
    }
    engine::AudioSource* train = Train.get();
    if (train) train->pitch = speed;
    // The flag limits this to one stop, so a train sound started again later plays on.
    if (clock >= 79.0 && train && train->isPlaying() && !CheersStop) {
        CheersStop = true;
        train->stop();
    }
    engine::AudioSource* cheers = Cheers.get();
    if (clock >= 77.0 && cheers && !cheers->isPlaying()) cheers->play();
}
