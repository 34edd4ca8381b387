/*
 * Follows a spawned vehicle along a chain of destinations and checks that each one reached is
 * removed, hands the radar target to the next and plays one firework. Reaching a destination
 * without a next sets the static levelClear flag. Each test builds its chain, runs one frame so
 * that the vehicle exists, and only then moves something into a destination.
 */
#include "game/mission/DestinationScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mission/DestinationChainFixture.h"
#include "game/mission/GamePlayControl.h"
#include "game/state/PrefKeys.h"

namespace {

class DestinationScriptTest : public ::testing::Test {
protected:
    engine::Engine eng;
    void SetUp() override {
        GamePlayControl::levelClear = false;
        // Every chain here supplies a single vehicle template, and with this preference it is the
        // one spawned.
        eng.preferences().setInt(PrefKeys::Car, 1);
    }
    void TearDown() override { GamePlayControl::levelClear = false; }
};

TEST_F(DestinationScriptTest, DrivingThroughThreeDestinations) {
    auto chain = testsupport::makeDestinationChain(eng, 3);
    eng.runFrame();
    // Must follow the first frame, since the vehicle is spawned there and has no body to push
    // before it.
    chain.drive(20.f);

    // The car (4 long) meets each 2-deep destination 20 units apart, about once a second.
    for (int reached = 1; reached <= 3; ++reached) {
        // The car's nose starts at z = 2 and the first destination's near face is at z = 19, so at
        // speed 20 they meet after 0.85 s. The next contacts follow at 1.85 s and 2.85 s, each
        // shortly before a check.
        eng.runSeconds(1.0);
        SCOPED_TRACE("reached " + std::to_string(reached));
        // The stored reference turns false once its object is destroyed.
        EXPECT_FALSE(chain.destinations[reached - 1]) << "a reached destination is removed";
        // One firework per destination, although the car's two colliders both touch it.
        EXPECT_EQ(chain.fireworksPlayed(), static_cast<std::size_t>(reached));
        if (reached < 3) {
            EXPECT_TRUE(chain.destinations[reached]->activeSelf());
            EXPECT_EQ(chain.target(), chain.destinations[reached].get());
            EXPECT_FALSE(GamePlayControl::levelClear);
        }
    }
    // The last destination has no next, so the radar loses its only entry and the icon is hidden
    // with it.
    EXPECT_TRUE(chain.radar->targets.empty());
    EXPECT_FALSE(chain.targetIcon->object()->activeSelf());
    EXPECT_TRUE(GamePlayControl::levelClear);
    for (const auto& clip : chain.car()->getComponent<engine::AudioSource>()->playHistory())
        EXPECT_TRUE(clip->name == "Bang" || clip->name == "Crackle") << clip->name;
}

// The walker carries the tag "Player", as the vehicle's root does, but a destination answers only
// to colliders tagged "PlayerCar". Standing inside the first one must change nothing.
TEST_F(DestinationScriptTest, TheWalkingPlayerDoesNotCount) {
    auto chain = testsupport::makeDestinationChain(eng, 2);
    eng.runFrame();
    engine::SceneObject* walker = eng.createObject("Walker");
    walker->setTag("Player");
    walker->addComponent<engine::BoxCollider>(engine::Vec3(1.f, 2.f, 1.f));
    walker->addComponent<engine::RigidBody>(1.f, true);
    walker->setPosition({0, 0, 20});
    eng.runFrames(5);
    EXPECT_TRUE(chain.destinations[0]);
    EXPECT_FALSE(chain.destinations[1]->activeSelf());
    EXPECT_EQ(chain.target(), chain.destinations[0].get());
}

TEST_F(DestinationScriptTest, AnInactiveNextIsActivatedWhenReached) {
    auto chain = testsupport::makeDestinationChain(eng, 1);
    engine::SceneObject* elsewhere = eng.createObject("Elsewhere");
    elsewhere->setActive(false);
    // Gives the only destination a next outside the chain. Because a next exists, reaching it must
    // not clear the level.
    chain.destinations[0]->getComponent<DestinationScript>()->next = elsewhere;
    eng.runFrame();
    chain.car()->setPosition({0, 0, 20});
    eng.runFrames(3);
    EXPECT_TRUE(elsewhere->activeSelf());
    EXPECT_EQ(chain.target(), elsewhere);
    EXPECT_FALSE(GamePlayControl::levelClear);
}

TEST_F(DestinationScriptTest, VehiclesWithoutFireworksStillAdvance) {
    // A vehicle may have a firework player with no clips, or no player and no audio source at all.
    // Each case gets its own engine, so that no vehicle or radar is left from the one before.
    for (auto kind : {testsupport::Fireworks::WithoutClips, testsupport::Fireworks::None}) {
        engine::Engine local;
        local.preferences().setInt(PrefKeys::Car, 1);
        // The first round ends with this flag set, so without the reset the second would pass even
        // if nothing happened.
        GamePlayControl::levelClear = false;
        auto chain = testsupport::makeDestinationChain(
            local, 1, {testsupport::vehicleTemplate("Quiet", kind)});
        local.runFrame();
        chain.car()->setPosition({0, 0, 20});
        local.runFrames(3);
        EXPECT_FALSE(chain.destinations[0]);
        EXPECT_EQ(chain.fireworksPlayed(), 0u);
        EXPECT_TRUE(GamePlayControl::levelClear);
    }
}

}  // namespace
