/*
 * Sends a car through three rings and checks the counter that keeps the number still to be passed.
 * Each visit teleports the car into a ring and then far away, so entering and leaving are separate
 * events. A ring counts once, whatever the order of the visits, and only for a vehicle whose root
 * is the player's.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/mission/CheckPointsControl.h"
#include "game/mission/Ring.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

class RingCourse : public ::testing::Test {
protected:
    void SetUp() override {
        // The instance is static and would otherwise still refer to the counter of the previous
        // test's engine.
        CheckPointsControl::instance.reset();
        SceneObject* rings = eng.createObject("Rings");
        for (int i = 0; i < 3; ++i) {
            SceneObject* r = testsupport::makeTriggerBox(
                eng, "Ring" + std::to_string(i), Vec3(0, 0, 20.f * static_cast<float>(i + 1)),
                Vec3(6, 6, 1), "Untagged", rings);
            r->addComponent<AudioSource>();
            r->addComponent<SpriteRenderer>();
            r->addComponent<Ring>()->clearSFX = {makeClip("a", 1.f), makeClip("b", 1.f)};
        }
        // The counter comes after its rings, as in a scene where creation runs for all first.
        control = rings->addComponent<CheckPointsControl>();
        eng.runFrame();
    }
    Ring* ring(int i) { return control->object()->child(i)->getComponent<Ring>(); }
    // Rings stand at z 20, 40 and 60, so index 1 leads to z 40. The frames after each teleport let
    // the physics notice the entry and the exit; without the exit, a second visit would be one
    // long stay.
    void visit(const testsupport::TestVehicle& v, int i) {
        v.teleport(Vec3(0, 0, 20.f * static_cast<float>(i + 1)));
        eng.runFrames(2);
        v.teleport(Vec3(100, 0, 0));
        eng.runFrames(2);
    }

    Engine eng;
    CheckPointsControl* control = nullptr;
};

TEST_F(RingCourse, RingEnteredTwiceCountsSoundsAndHidesOnce) {
    EXPECT_EQ(control->CpNum(), 3);
    EXPECT_EQ(ring(2)->MyNum(), 2);
    auto car = testsupport::makeVehicle(eng, Vec3(100, 0, 0));
    visit(car, 1);
    visit(car, 1);
    EXPECT_TRUE(ring(1)->Done());
    EXPECT_EQ(control->CpNum(), 2);
    EXPECT_EQ(ring(1)->getComponent<AudioSource>()->playHistory().size(), 1u);
    EXPECT_FALSE(ring(1)->getComponent<SpriteRenderer>()->enabled());
    // Invisible but still a trigger.
    EXPECT_TRUE(ring(1)->getComponent<Collider>()->inWorld());
    // Ring 0 after ring 1: the rings need not be taken in order.
    visit(car, 0);
    EXPECT_EQ(control->CpNum(), 1);
}

TEST_F(RingCourse, PlayerTaggedPartsOfAnotherRootDoNotCount) {
    auto other = testsupport::makeVehicle(eng, Vec3(100, 0, 0), "Untagged", "Trailer");
    // Only the hull carries the player's tag, and that must not be enough.
    other.hull->setTag("Player");
    visit(other, 0);
    EXPECT_FALSE(ring(0)->Done());
    EXPECT_EQ(control->CpNum(), 3);
}

}  // namespace
