/*
 * Drives or rams the garage car into walls, enemy vehicles and water, and checks what the game
 * rules make of the physics contacts: crash count, game over, health and wheel effects. The
 * fixture lays the ground, and each test spawns its own car and obstacles. The end of a run is a
 * static flag that outlives the world, so it is cleared on both sides of each test.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "DrivingFixture.h"
#include "engine/physics/RigidBody.h"
#include "game/mission/CarHealthManager.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/TriggerGameOver.h"

using namespace engine;

namespace {

class DrivenCrash : public ::testing::Test {
protected:
    DrivenCrash() {
        GamePlayControl::gameOver = GamePlayControl::levelClear = false;
        w.flatGround();
    }
    ~DrivenCrash() override { GamePlayControl::gameOver = false; }
    testsupport::DrivingWorld w;
};

TEST_F(DrivenCrash, FourthWallHitEndsTheRunTwoSecondsLater) {
    SceneObject* wall = w.eng.createObject("Wall");
    wall->setPosition({0.f, 0.f, 25.f});
    wall->addComponent<BoxCollider>(Vec3(30.f, 4.f, 1.f));
    w.spawn(0);
    auto* crashes = w.car->getComponent<TriggerGameOver>();
    ASSERT_TRUE(crashes);
    for (int hit = 1; hit <= 4; ++hit) {
        SCOPED_TRACE(hit);
        w.drive(1.f);
        // The frame cap keeps a car that never reaches the wall from looping for ever; the
        // assertion after it then fails.
        for (int frame = 0; frame < 600 && crashes->Counter() < hit; ++frame) w.eng.runFrame();
        ASSERT_EQ(crashes->Counter(), hit);
        // The wall's near face is at z = 24.5, so a crash counted before z = 15 would have come
        // from something else.
        EXPECT_GT(w.car->position().z, 15.f);
        EXPECT_FALSE(GamePlayControl::gameOver);
        // Back off for a run-up to the next hit; the bounce is not a second crash.
        w.drive(-1.f);
        // Together with the 0.5 s below this puts 2.5 s after each hit, past the 2 s delay, so the
        // flag is set by the time the loop ends.
        w.eng.runSeconds(2.0);
        EXPECT_EQ(crashes->Counter(), hit);
        w.drive(0.f);
        w.eng.runSeconds(0.5);
    }
    // The ground never counts, and the run ends only after the fourth, 2 s after it hit.
    EXPECT_TRUE(GamePlayControl::gameOver);
}

TEST_F(DrivenCrash, EnemyVehicleRammingTheCarCostsHealth) {
    w.spawn(0);
    auto* health = w.car->getComponent<CarHealthManager>();
    ASSERT_TRUE(health);
    // A heavy enemy slides in from the side at 15 m/s.
    SceneObject* enemy = w.eng.createObject("EnemyCar");
    enemy->setTag("Enemy");
    enemy->setPosition({-12.f, 0.f, 0.f});
    enemy->createChild("Hull")->addComponent<BoxCollider>(Vec3(2.f, 1.2f, 4.f));
    auto* body = enemy->addComponent<RigidBody>(2000.f);
    // Without gravity the enemy needs no wheels and keeps sliding at its set speed. In 1.5 s it
    // could cover 22.5 m, well over the 12 m between the centres.
    body->setUseGravity(false);
    body->setVelocity({15.f, 0.f, 0.f});
    w.eng.runSeconds(1.5);
    EXPECT_LT(health->Health(), 100);
    // At 15 m/s with maxDamage 10: 5 + 7 * 1.25 = 13 at most, once.
    EXPECT_GE(health->Health(), 100 - 14);
}

TEST_F(DrivenCrash, GentleParkingTouchIsNotAnEnemyHit) {
    w.spawn(0);
    auto* health = w.car->getComponent<CarHealthManager>();
    SceneObject* enemy = w.eng.createObject("EnemyCar");
    enemy->setTag("Enemy");
    enemy->setPosition({-8.f, 0.f, 0.f});
    enemy->addComponent<BoxCollider>(Vec3(2.f, 1.2f, 4.f));
    auto* body = enemy->addComponent<RigidBody>(2000.f);
    body->setUseGravity(false);
    body->setVelocity({3.f, 0.f, 0.f});
    // At 3 m/s this is up to 9 m of travel for a distance of 8 m between centres, so the two do
    // touch and the unchanged health is not due to a miss.
    w.eng.runSeconds(3.0);
    EXPECT_EQ(health->Health(), 100);
}

}  // namespace

namespace {

TEST_F(DrivenCrash, WheelTriggerShowsSprayInWaterAndDustOnLeavingIt) {
    SceneObject* water = w.eng.createObject("Pond");
    water->setTag("Water");
    // The pond reaches from z = 30 to 50 and its top is half a unit above the ground. The loops
    // below stop at 36, inside it, and at 55, beyond it.
    water->setPosition({0.f, -1.f, 40.f});
    water->addComponent<BoxCollider>(Vec3(20.f, 1.f, 20.f))->setTrigger(true);
    w.spawn(0);
    SceneObject* dust = w.car->find("WheelTrigger/Dust");
    SceneObject* spray = w.car->find("WheelTrigger/Spray");
    ASSERT_TRUE(dust && spray);
    w.drive(1.f);
    for (int frame = 0; frame < 600 && w.car->position().z < 36.f; ++frame) {
        w.eng.runFrame();
        // Lets the car coast once it is fast enough, so that it crosses the pond at a moderate
        // speed but is still rolling when the effects are checked.
        if (w.speed() > 35.f) w.drive(0.f);
    }
    w.eng.runFrames(3);
    EXPECT_GT(w.speed(), 10.f);
    EXPECT_TRUE(spray->activeSelf());
    EXPECT_FALSE(dust->activeSelf());
    for (int frame = 0; frame < 600 && w.car->position().z < 55.f; ++frame) w.eng.runFrame();
    w.eng.runFrames(3);
    ASSERT_GT(w.speed(), 10.f);
    EXPECT_TRUE(dust->activeSelf());
    EXPECT_FALSE(spray->activeSelf());
}

}  // namespace
