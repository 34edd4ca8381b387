#include "game/actors/EnemyChaser.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/mission/CarHealthManager.h"
#include "game/mission/GamePlayControl.h"
#include "platform/vehicle/DrivingFixture.h"

namespace {

using engine::Vec3;

/// A garage car parked on flat ground and an enemy car 14 m to its right, facing it.
struct RamWorld {
    RamWorld() {
        GamePlayControl::gameOver = GamePlayControl::levelClear = false;
        w.flatGround();
        w.spawn(0);
        health = w.car->getComponent<CarHealthManager>();
    }
    ~RamWorld() { GamePlayControl::gameOver = false; }

    /// The enemy's solid parts as (local x, width) across its 4.5 m length; all reach its nose.
    EnemyChaser* placeEnemy(const std::vector<engine::Vec2>& parts) {
        engine::SceneObject* enemy = w.eng.createObject("EnemyCar");
        enemy->setTag("Enemy");
        // Level with the car's body, facing it.
        enemy->setPosition(w.car->find("Body")->position() + Vec3(14.f, 0.f, 0.f));
        enemy->setEulerAngles({0.f, -90.f, 0.f});
        for (const engine::Vec2& part : parts) {
            engine::SceneObject* o = enemy->createChild("Part");
            o->setTag("Enemy");
            o->setLocalPosition({part.x, 0.f, 0.f});
            o->addComponent<engine::BoxCollider>(Vec3(part.y, 1.2f, 4.5f));
        }
        enemy->addComponent<engine::RigidBody>(1500.f, true);
        auto* chaser = enemy->addComponent<EnemyChaser>();
        chaser->aggroRadius = 40.f;
        return chaser;
    }

    testsupport::DrivingWorld w;
    CarHealthManager* health = nullptr;
};

TEST(EnemyChaserTest, EachCollisionThatBeginsCostsOneHitOfDamage) {
    // At 10 m/s against a standing car a hit costs 5 + 2 x 0.125 x 10 = 7. One hull touches
    // the car's side at several points but begins one collision; two parts side by side begin
    // two in the same step, and each collision that begins is a hit.
    struct Case {
        const char* what;
        std::vector<engine::Vec2> parts;
        int health;
    };
    const Case cases[] = {
        {"one hull", {{0.f, 2.f}}, 93},
        {"two halves", {{-0.5f, 0.95f}, {0.5f, 0.95f}}, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RamWorld world;
        EnemyChaser* chaser = world.placeEnemy(c.parts);
        int frames = 0;
        while (world.health->Health() == 100 && frames++ < 300) world.w.eng.runFrame();
        ASSERT_LT(world.health->Health(), 100) << "the enemy never reached the car";
        // A frame of 1/60 s holds at most one physics step of 0.02 s.
        EXPECT_EQ(world.health->Health(), c.health);
        EXPECT_EQ(chaser->state(), EnemyChaser::State::BackingOff);
        world.w.eng.runSeconds(chaser->cooldown * 0.8);
        EXPECT_EQ(world.health->Health(), c.health) << "it backs off before it comes again";
    }
}

}  // namespace
