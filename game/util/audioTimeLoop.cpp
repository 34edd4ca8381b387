/*
 * Polls the source in every update and calls play again whenever it is silent, once the delay
 * counted from onStart has passed.
 */
#include "game/util/audioTimeLoop.h"

#include "engine/core/Engine.h"

void audioTimeLoop::onStart() {
    // Dropping the fraction shortens the wait: started at 10.9 with a timer of 2, it plays from
    // 12.0.
    StartTime = static_cast<int>(engine::time().time());
}

void audioTimeLoop::onUpdate() {
    engine::AudioSource* source = AudioFile.get();
    if (!source || source->isPlaying()) return;
    if (engine::time().time() - StartTime < timer) return;
    if (enterd) return;
    source->play();
}
