/*
 * Checks how enemy collisions lower a vehicle's health, how the bar's scale and colour follow it,
 * and when the run ends. Most tests feed hand-made collisions straight to the handler, which gives
 * exact speeds; the last one lets two vehicles meet in the physics step and expects the same
 * damage.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Image.h"
#include "game/mission/CarHealthManager.h"
#include "game/mission/GamePlayControl.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

class Health : public ::testing::Test {
protected:
    void SetUp() override {
        GamePlayControl::gameOver = false;
        bar = eng.createObject("Bar")->addComponent<Image>();
        // Three different scale values show that only x follows the health while y and z keep what
        // they had.
        bar->object()->setLocalScale(Vec3(1, 0.5f, 2));
        car = testsupport::makeVehicle(eng, Vec3(0.f));
        health = car.root->addComponent<CarHealthManager>();
        health->maxDamage = 10;
        health->healthBar = bar;
        enemy = eng.createObject("Enemy");
        enemy->setTag("Enemy");
        enemyPart = enemy->createChild("Bumper");
        eng.runFrame();
    }
    // Calls the handler without a physics step. The velocity points along -Z, so the damage has to
    // come from its magnitude and not from a signed component.
    void hitBy(SceneObject* other, float speed) {
        Collision c;
        c.object = other;
        c.relativeVelocity = Vec3(0, 0, -speed);
        health->onCollisionBegin(c);
    }

    Engine eng;
    Image* bar = nullptr;
    testsupport::TestVehicle car;
    CarHealthManager* health = nullptr;
    SceneObject* enemy = nullptr;
    SceneObject* enemyPart = nullptr;
};

TEST_F(Health, DamageFollowsTheRelativeSpeedOfEnemyHits) {
    struct Case {
        float speed;
        int health;
    };
    for (const Case c : {Case{7.9f, 100}, Case{8.f, 95}, Case{16.f, 85}}) {
        // Running the start step again restores full health, so each case is measured from 100 and
        // not from the previous result.
        health->onStart();
        hitBy(enemyPart, c.speed);  // the root's tag decides, not the part's
        EXPECT_EQ(health->Health(), c.health) << "at " << c.speed;
    }
}

TEST_F(Health, BarShrinksAndTurnsRedBelowHalfAndHealthStopsAtZero) {
    SceneObject* wall = eng.createObject("Wall");
    // A fast hit from an object without the Enemy tag costs nothing.
    hitBy(wall, 30.f);
    EXPECT_EQ(health->Health(), 100);
    // Each hit at speed 16 costs 15, so three take 100 to 55, still above half; the fourth gives
    // 40, which turns the bar red and scales x to 0.4.
    for (int i = 0; i < 3; ++i) hitBy(enemy, 16.f);
    EXPECT_EQ(health->Health(), 55);
    EXPECT_EQ(bar->color, Color::white());
    hitBy(enemy, 16.f);
    EXPECT_EQ(health->Health(), 40);
    EXPECT_EQ(bar->color, Color::red());
    EXPECT_EQ(bar->object()->localScale(), Vec3(0.4f, 0.5f, 2.f));
    // Two more hits leave 10, which must not end the run yet.
    for (int i = 0; i < 2; ++i) hitBy(enemy, 16.f);
    EXPECT_FALSE(GamePlayControl::gameOver);
    // The first of these would take 10 to -5 but stops at 0; the other two land on an empty bar
    // and must not push it lower.
    for (int i = 0; i < 3; ++i) hitBy(enemy, 16.f);
    EXPECT_EQ(health->Health(), 0);
    EXPECT_TRUE(GamePlayControl::gameOver) << "a health of 0 ends the run";
    EXPECT_EQ(bar->object()->localScale().x, 0.f);
}

TEST_F(Health, RealEnemyVehicleHitAtSixteen) {
    auto truck = testsupport::makeVehicle(eng, Vec3(0, 0, 12), "Enemy", "Truck");
    truck.hull->setTag("Enemy");
    truck.drive(Vec3(0, 0, -16));
    // The truck starts 12 units away and covers up to 16 in this second, so they meet. The result
    // of 85 is a single 15 point hit.
    eng.runSeconds(1.0);
    EXPECT_EQ(health->Health(), 85);
}

}  // namespace
