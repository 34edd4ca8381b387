/*
 * Drives a car again and again into terrain or a wall and watches the crash counter. Terrain hits
 * leave it at zero, and the fourth hit on anything else sets GamePlayControl::gameOver after two
 * seconds of game time. Every hit starts with a teleport back to the open, so that each is a new
 * contact.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/TriggerGameOver.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

class Crashes : public ::testing::Test {
protected:
    void SetUp() override {
        GamePlayControl::gameOver = false;
        SceneObject* terrain = eng.createObject("Terrain");
        terrain->setPosition(Vec3(0, -5, 0));
        terrain->addComponent<BoxCollider>(Vec3(200, 2, 200));
        SceneObject* wall = eng.createObject("Wall");
        wall->setPosition(Vec3(0, 0, 10));
        wall->addComponent<BoxCollider>(Vec3(20, 4, 1));
        car = testsupport::makeVehicle(eng, Vec3(0.f));
        counter = car.root->addComponent<TriggerGameOver>();
    }
    /// Puts the car back in the open and drives it into the terrain or the wall.
    void hit(bool terrain) {
        car.teleport(Vec3(0.f));
        car.drive(terrain ? Vec3(0, -8, 0) : Vec3(0, 0, 8));
        // At speed 8 this allows 12 units of travel, enough for the wall 10 units ahead.
        eng.runSeconds(1.5);
        car.stop();
    }

    Engine eng;
    testsupport::TestVehicle car;
    TriggerGameOver* counter = nullptr;
};

TEST_F(Crashes, TerrainNeverCountsAndTheFourthOtherHitEndsTheRunTwoSecondsLater) {
    for (int i = 0; i < 4; ++i) hit(true);
    EXPECT_EQ(counter->Counter(), 0);
    for (int i = 0; i < 3; ++i) hit(false);
    EXPECT_EQ(counter->Counter(), 3);
    // Longer than the two second delay, so three hits cannot have started it.
    eng.runSeconds(3.0);
    EXPECT_FALSE(GamePlayControl::gameOver);
    car.teleport(Vec3(0.f));
    // Stepped by single frames instead of hit(), so the delay is timed from the frame of the
    // fourth hit: 1.9 s is too early and 2.1 s is past it.
    car.drive(Vec3(0, 0, 8));
    while (counter->Counter() < 4) eng.runFrame();
    eng.runSeconds(1.9);
    EXPECT_FALSE(GamePlayControl::gameOver);
    eng.runSeconds(0.2);
    EXPECT_TRUE(GamePlayControl::gameOver);
}

}  // namespace
