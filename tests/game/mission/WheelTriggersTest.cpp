/*
 * Moves a car's wheels between ground, water and open air at different speeds and checks which
 * effect runs, dust or spray. The wheel remembers its last surface and changes it only on a
 * contact made at speed; the effect then follows from that memory and the current speed. The three
 * places lie 40 units apart along z, so each teleport ends one contact before the next begins.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/mission/WheelTriggers.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

class Wheels : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* ground = eng.createObject("Ground");
        ground->setPosition(Vec3(0, -1.5f, 0));
        ground->addComponent<BoxCollider>(Vec3(20, 1, 20));
        testsupport::makeTriggerBox(eng, "Lake", Vec3(0, -1.5f, 40), Vec3(20, 1, 20), "Water");
        car = testsupport::makeVehicle(eng, Vec3(0, 0, 80));
        dust = effect("Dust");
        spray = effect("Spray");
        wheels = car.wheels->addComponent<WheelTriggers>();
        wheels->dustParticles = dust;
        wheels->waterParticles = spray;
        eng.runFrame();
    }
    SceneObject* effect(const char* name) {
        SceneObject* o = car.root->createChild(name);
        o->addComponent<AudioSource>();
        return o;
    }
    /// Puts the wheels somewhere at a speed and runs a few frames.
    void at(const Vec3& where, float speed) {
        // The speed gets a frame of its own before the move, so the wheels meet the new surface
        // already at that speed.
        car.controller->setSpeed(speed);
        eng.runFrame();
        car.teleport(where);
        eng.runFrames(3);
    }
    // An effect counts as on only with both its object active and its sound enabled.
    bool on(SceneObject* e) { return e->activeSelf() && e->getComponent<AudioSource>()->enabled(); }

    LogCapture log;
    Engine eng;
    testsupport::TestVehicle car;
    SceneObject* dust = nullptr;
    SceneObject* spray = nullptr;
    WheelTriggers* wheels = nullptr;
};

TEST_F(Wheels, SlowMeansNoEffectsAndAFreshWheelSprays) {
    // 9 is below the speed at which effects start and 12 is above it; the tests use these two
    // values throughout.
    at(Vec3(0, 0, 80), 9.f);
    EXPECT_FALSE(on(dust));
    EXPECT_FALSE(on(spray));
    at(Vec3(0, 0, 80), 12.f);  // never touched anything: starts as "in water"
    EXPECT_FALSE(on(dust));
    EXPECT_TRUE(on(spray));
}

TEST_F(Wheels, LandGivesDustAndWaterGivesSpray) {
    at(Vec3(0.f), 12.f);
    EXPECT_TRUE(on(dust));
    EXPECT_FALSE(on(spray));
    at(Vec3(0, 0, 40), 12.f);
    EXPECT_FALSE(on(dust));
    EXPECT_TRUE(on(spray));
    // One line on entering the water; leaving it below adds the second.
    EXPECT_EQ(log.count("Water"), 1);
    at(Vec3(0, 0, 80), 12.f);  // leaving the water counts as land
    EXPECT_TRUE(on(dust));
    EXPECT_EQ(log.count("Water"), 2);
}

TEST_F(Wheels, EnteringWhileSlowLeavesTheSurfaceUnchanged) {
    at(Vec3(0.f), 12.f);
    // Touches nothing here, but the wheel still remembers land.
    at(Vec3(0, 0, 80), 12.f);
    at(Vec3(0, 0, 40), 9.f);  // into the water too slowly to notice
    // True stands for land here, as the dust at the end confirms.
    EXPECT_TRUE(wheels->TerrainWater());
    // Speeding up inside the water is no new contact, so the remembered land still gives dust
    // instead of spray.
    car.controller->setSpeed(12.f);
    eng.runFrames(2);
    EXPECT_TRUE(on(dust));
}

}  // namespace
