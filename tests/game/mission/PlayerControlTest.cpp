/*
 * Checks how the stored vehicle number becomes the car in the level and how the destinations stand
 * at the start. Most tests build a small level with makeDestinationChain, run frames so that the
 * spawn takes place, and then look at the car, camera, radar and destinations; one opens a real
 * level instead. The preference and the start point have to be set before the first frame, because
 * the spawn reads them there.
 */
#include "game/mission/PlayerControl.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/mission/DestinationChainFixture.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GarageBuild.h"
#include "game/state/PrefKeys.h"

namespace {

class PlayerControlTest : public ::testing::Test {
protected:
    engine::Engine eng;
    // levelClear is static, so it is reset on both sides of a test to keep its value from leaking
    // in or out.
    void SetUp() override { GamePlayControl::levelClear = false; }
    void TearDown() override { GamePlayControl::levelClear = false; }

    // Each template has its own name, so the spawned vehicle can be told by name alone.
    static std::vector<engine::ObjectTemplate> fiveCars() {
        std::vector<engine::ObjectTemplate> cars;
        for (int n = 1; n <= 5; ++n)
            cars.push_back(testsupport::vehicleTemplate("Car" + std::to_string(n)));
        return cars;
    }
};

TEST_F(PlayerControlTest, SpawnsTheStoredVehicleAtTheStartPoint) {
    struct Case {
        int stored;
        std::string spawned;
        bool logged;
    };
    // kNever: the key was never stored (a first start that skipped the garage).
    constexpr int kNever = INT_MIN;
    // Stored numbers count from 1, so 3 gives the third template. 0, 6 and -2 lie outside 1 to 5
    // and fall back to the first vehicle with an error, while a missing key gives the same vehicle
    // without one.
    for (const Case& c : std::vector<Case>{{3, "Car3", false},
                                           {5, "Car5", false},
                                           {kNever, "Car1", false},
                                           {0, "Car1", true},
                                           {6, "Car1", true},
                                           {-2, "Car1", true}}) {
        // A new engine for each case, so neither the stored key nor the spawned car carries over
        // to the next.
        engine::Engine local;
        engine::LogCapture log;
        if (c.stored != kNever) local.preferences().setInt(PrefKeys::Car, c.stored);
        auto chain = testsupport::makeDestinationChain(local, 1, fiveCars());
        engine::SceneObject* start = local.findObject("StartPoint");
        // A position and a turn that differ from the defaults, so a car left at the origin or
        // unrotated fails the checks.
        start->setPosition({5, 1, -3});
        start->setEulerAngles({0, 90, 0});
        local.runFrame();

        engine::SceneObject* car = chain.car();
        ASSERT_NE(car, nullptr) << c.stored;
        EXPECT_EQ(car->name(), c.spawned) << c.stored;
        EXPECT_NEAR(glm::distance(car->position(), engine::Vec3(5, 1, -3)), 0.f, 1e-3f);
        EXPECT_NEAR(car->eulerAngles().y, 90.f, 1e-3f);
        // Camera and radar must both point at the spawned instance, since it does not exist until
        // the level runs.
        EXPECT_EQ(chain.camera->playerCar.get(), car);
        EXPECT_EQ(chain.radar->player.get(), car);
        std::string line = "Stored Car " + std::to_string(c.stored) +
                           " is not a vehicle of this level; spawning vehicle 1";
        EXPECT_EQ(log.containsError(line), c.logged) << c.stored;
        // The count also catches an error with some other wording, which the search for the exact
        // line would miss.
        EXPECT_EQ(log.errorCount(), c.logged ? 1 : 0) << c.stored;
    }
}

TEST_F(PlayerControlTest, FirstStartInAShippedLevelSpawnsVehicleOneQuietly) {
    engine::LogCapture log;
    eng.scenes().setBuild(GarageBuild());
    eng.scenes().openNow("Level1");
    eng.runFrames(2);
    auto* spawn = eng.findFirst<PlayerControl>();
    ASSERT_NE(spawn, nullptr);
    ASSERT_NE(spawn->spawnedCar(), nullptr);
    // The expected name comes from the level's own vehicle list, so renaming the first vehicle
    // does not break the test.
    EXPECT_EQ(spawn->spawnedCar()->name(), spawn->playerCar.front().name);
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("Stored Car"), std::string::npos) << line.text;
}

TEST_F(PlayerControlTest, NoDestinationsEmptiesTheRadar) {
    eng.preferences().setInt(PrefKeys::Car, 1);
    auto chain = testsupport::makeDestinationChain(eng, 0);
    eng.runFrames(3);
    // With nothing to aim at, the radar has no targets and the target icon is switched off.
    EXPECT_TRUE(chain.radar->targets.empty());
    EXPECT_FALSE(chain.targetIcon->object()->activeSelf());
    EXPECT_FALSE(GamePlayControl::levelClear);  // only another component can clear the level
}

TEST_F(PlayerControlTest, OnlyTheFirstDestinationStartsActive) {
    eng.preferences().setInt(PrefKeys::Car, 1);
    auto chain = testsupport::makeDestinationChain(eng, 3);
    eng.runFrame();
    // The chain's current target and the one active object must be the same destination.
    EXPECT_EQ(chain.target(), chain.destinations[0].get());
    EXPECT_TRUE(chain.destinations[0]->activeSelf());
    EXPECT_FALSE(chain.destinations[1]->activeSelf());
    EXPECT_FALSE(chain.destinations[2]->activeSelf());
}

}  // namespace
