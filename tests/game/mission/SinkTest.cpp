/*
 * Rolls an object by 90 degrees before it sinks, so that movement along the world's down axis
 * would show up as a wrong position.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/mission/Sink.h"

using namespace engine;

namespace {

TEST(Sink, MovesDownItsOwnAxisAHundredUnitsPerGameSecond) {
    Engine eng;
    SceneObject* o = eng.createObject("Wreck");
    o->setEulerAngles(Vec3(0, 0, 90));  // its down axis now points along +X
    o->addComponent<Sink>();
    eng.runSeconds(1.0);
    EXPECT_NEAR(o->position().x, 100.f, 0.5f);
    EXPECT_NEAR(o->position().y, 0.f, 0.5f);
    // Frames go on at time scale zero, yet the position must stay exactly equal.
    eng.time().setTimeScale(0.f);
    const Vec3 held = o->position();
    eng.runFrames(10);
    EXPECT_EQ(o->position(), held);
}

}  // namespace
