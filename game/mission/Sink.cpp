/*
 * Scales the downward step by the fixed step length: 0.02 s gives 2 units.
 */
#include "game/mission/Sink.h"

#include "engine/core/Engine.h"

void Sink::onFixedUpdate() {
    object()->translate(engine::Vec3(0.f, -1.f, 0.f) * (100.f * engine::time().fixedStep()),
                        engine::Space::Self);
}
