/*
 * Polls until the delay from onStart has passed and the source is idle, then sets enterd so that
 * later updates never replay it.
 */
#include "game/util/audioTimer.h"

#include "engine/core/Engine.h"

void audioTimer::onStart() {
    StartTime = static_cast<int>(engine::time().time());
}

void audioTimer::onUpdate() {
    engine::AudioSource* source = AudioFile.get();
    if (!source || source->isPlaying()) return;
    if (engine::time().time() - StartTime < timer) return;
    if (enterd) return;
    enterd = true;
    source->play();
}
