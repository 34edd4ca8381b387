/*
 * Steps a real engine to check the car controller's speed reading, the follow camera's motion and
 * the trigger contacts of the vehicle fixture. Each test builds its own engine and a gravity-free
 * car at the origin, then sets a velocity or moves the root. Expectations are read after frames
 * have run, because the components do their work there.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

TEST(CarController, MeasuresTheBodySpeedUntilASpeedIsSet) {
    Engine eng;
    auto car = testsupport::makeVehicle(eng, Vec3(0.f));
    car.drive(Vec3(0, 0, 5));  // 5 m/s = 18 km/h
    eng.runFrames(3);
    EXPECT_NEAR(car.controller->speed(), 18.f, 1e-3f);
    // The body still glides at 18 km/h, so an exact 9 shows the set value replaces the
    // measurement.
    car.controller->setSpeed(9.f);
    eng.runFrames(3);
    EXPECT_EQ(car.controller->speed(), 9.f);
}

TEST(FollowCamera, StaysBehindTheTargetWhileEnabled) {
    Engine eng;
    auto car = testsupport::makeVehicle(eng, Vec3(0.f));
    SceneObject* camObj = eng.createObject("MyRCCMainCamera");
    auto* cam = camObj->addComponent<platform::FollowCamera>();
    cam->playerCar = car.root;
    // One frame must give the full offset, with no easing in from the camera's starting position.
    eng.runFrame();
    EXPECT_NEAR(camObj->position().z, -cam->distance, 1e-4f);
    EXPECT_NEAR(camObj->position().y, cam->height, 1e-4f);
    cam->setEnabled(false);
    car.teleport(Vec3(0, 0, 50));
    eng.runFrame();
    EXPECT_NEAR(camObj->position().z, -cam->distance, 1e-4f);
}

TEST(FollowCamera, EasesAfterTheCarAndJumpsAfterATeleport) {
    Engine eng;
    auto car = testsupport::makeVehicle(eng, Vec3(0.f));
    SceneObject* camObj = eng.createObject("MyRCCMainCamera");
    auto* cam = camObj->addComponent<platform::FollowCamera>();
    cam->playerCar = car.root;
    eng.runFrame();
    const float behind = -cam->distance;
    // Five units is short enough to be eased; the 195-unit move below must be covered in one
    // frame.
    car.teleport(Vec3(0, 0, 5));
    eng.runFrame();
    // Part of the way after one frame, all of it after a while.
    EXPECT_GT(camObj->position().z, behind + 0.3f);
    EXPECT_LT(camObj->position().z, behind + 4.5f);
    eng.runSeconds(2.0);
    EXPECT_NEAR(camObj->position().z, behind + 5.f, 0.01f);
    // Looking at the car.
    EXPECT_GT(
        glm::dot(camObj->forward(), glm::normalize(car.root->position() - camObj->position())),
        0.99f);
    car.teleport(Vec3(0, 0, 200));
    eng.runFrame();
    EXPECT_NEAR(camObj->position().z, 200.f + behind, 1e-3f);
}

TEST(VehicleFixture, HullAndWheelTriggerReachTheRootThroughRealContacts) {
    struct Count : Behaviour {
        int enters = 0;
        void onTriggerEnter(Collider&) override { ++enters; }
    };
    Engine eng;
    SceneObject* zone = testsupport::makeTriggerBox(eng, "zone", Vec3(0, 0, 10), Vec3(6, 4, 2));
    auto* zoneCount = zone->addComponent<Count>();
    auto car = testsupport::makeVehicle(eng, Vec3(0.f));
    // The colliders sit on child objects, so this counter relies on contacts reaching the rigid
    // body's object.
    auto* rootCount = car.root->addComponent<Count>();
    // One second at 10 units per second ends at the zone's centre, so neither box has left and
    // entered again.
    car.drive(Vec3(0, 0, 10));
    eng.runSeconds(1.0);
    // The hull and the wheel box each enter once (trigger-trigger pairs count with a body).
    EXPECT_EQ(zoneCount->enters, 2);
    EXPECT_EQ(rootCount->enters, 2);
}

}  // namespace
