/*
 * Drives and teleports vehicles into a trigger box carrying Boundaries and watches what it does to
 * the camera, the vehicle controller and the static gameOver flag. The fixture clears that flag
 * first, since it outlives each test's engine. The follow camera is added per test, so that its
 * absence can be tested too.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/mission/Boundaries.h"
#include "game/mission/GamePlayControl.h"
#include "platform/vehicle/FollowCamera.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

class Edge : public ::testing::Test {
protected:
    void SetUp() override {
        GamePlayControl::gameOver = false;
        // The box is 2 deep around z = 30, so its near face lies at z = 29, ahead of the car at
        // the origin.
        testsupport::makeTriggerBox(eng, "Edge", Vec3(0, 0, 30), Vec3(50, 10, 2))
            ->addComponent<Boundaries>();
        car = testsupport::makeVehicle(eng, Vec3(0.f));
    }
    platform::FollowCamera* addCamera() {
        auto* cam = eng.createObject("MyRCCMainCamera")->addComponent<platform::FollowCamera>();
        cam->playerCar = car.root;
        return cam;
    }

    // Declared before the engine, so it is constructed first and destroyed last and can capture
    // messages from the engine's whole life.
    LogCapture log;
    Engine eng;
    testsupport::TestVehicle car;
};

TEST_F(Edge, CrossingStopsTheCarAndCameraAndEndsTheRunThreeSecondsLater) {
    auto* cam = addCamera();
    car.drive(Vec3(0, 0, 20));
    // At 20 units per second the car's origin would reach the face at z = 29 after 1.45 s. Two
    // seconds is therefore past the contact but well short of the three second delay.
    eng.runSeconds(2.0);
    EXPECT_FALSE(cam->enabled());
    EXPECT_FALSE(car.controller->enabled());
    EXPECT_FALSE(GamePlayControl::gameOver);
    eng.runSeconds(4.0);  // the delayed call has run by now
    EXPECT_TRUE(GamePlayControl::gameOver);
}

TEST_F(Edge, MissingCameraIsLoggedAndTheCarStillStops) {
    car.teleport(Vec3(0, 0, 30));
    eng.runFrames(2);
    EXPECT_TRUE(log.containsError("Boundaries: no follow camera on MyRCCMainCamera"));
    EXPECT_FALSE(car.controller->enabled());
}

TEST_F(Edge, OtherObjectsOnlyLeaveTheirName) {
    auto* cam = addCamera();
    auto enemy = testsupport::makeVehicle(eng, Vec3(20, 0, 0), "Enemy", "Truck");
    // Both colliders get the tag, because either of them touching the box would otherwise count as
    // a separate kind of visitor.
    enemy.hull->setTag("Enemy");
    enemy.wheels->setTag("Enemy");
    enemy.teleport(Vec3(0, 0, 30));
    eng.runFrames(2);
    EXPECT_TRUE(log.contains("Hull"));
    EXPECT_TRUE(cam->enabled());
    EXPECT_TRUE(enemy.controller->enabled());
}

}  // namespace
