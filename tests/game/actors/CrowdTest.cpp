/*
 * Puts crowd members, a ragdoll and a sounding cloth into a live engine, runs frames, and reads
 * back animator state, object counts and play history. Members come from one helper and stand on a
 * ground box tagged as terrain; vehicles are then driven at them to cause contacts. Each test runs
 * at least one frame between building its objects and judging them. The fixture registers the
 * animator controllers first, because members pick theirs by name.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "game/actors/Cloth.h"
#include "game/actors/CrowdController.h"
#include "game/actors/PersonTemplates.h"
#include "game/actors/RagdollScript.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

class Crowd : public ::testing::Test {
protected:
    void SetUp() override {
        PersonTemplates::RegisterAnimatorControllers();
        SceneObject* ground = eng.createObject("Ground");
        ground->setTag("Terrain");
        // The box is 1 thick and centred at -0.5, so its top face lies at y = 0, where members
        // stand.
        ground->setPosition(Vec3(0, -0.5f, 0));
        ground->addComponent<BoxCollider>(Vec3(400, 1, 400));
    }
    // Builds a member at the given spot. Its type and ragdoll template are filled in before the
    // caller runs a frame.
    CrowdController* member(const Vec3& at, Crowdtype type, const char* controller = "Crowd") {
        SceneObject* o = eng.createObject("Member");
        o->setPosition(at);
        // The centre at 0.9 is half of 1.8, which puts the capsule's lower end at the object's
        // origin rather than below the ground.
        o->addComponent<CapsuleCollider>(0.4f, 1.8f)->setCenter(Vec3(0, 0.9f, 0));
        o->addComponent<Animator>()->useController(controller);
        auto* c = o->addComponent<CrowdController>();
        c->myCrowd = type;
        c->myRagd = PersonTemplates::Ragdoll("person");
        return c;
    }
    int ragdolls() { return static_cast<int>(eng.findAll<RagdollScript>().size()); }

    Engine eng;
};

// Thirty members share three types by i % 3, ten of each. Type 2 needs the seated controller,
// since its Sit states are looked up there.
TEST_F(Crowd, EachTypeSetsItsParameters) {
    std::vector<CrowdController*> members;
    for (int i = 0; i < 30; ++i)
        members.push_back(member(Vec3(3.f * static_cast<float>(i), 0, 0),
                                 static_cast<Crowdtype>(i % 3), i % 3 == 2 ? "Seated" : "Crowd"));
    eng.runFrames(30);
    // The sets keep distinct values only, so the comparison at the end demands that every variant
    // turned up and that no other value did.
    std::set<float> dances, benches;
    for (int i = 0; i < 30; ++i) {
        Animator* a = members[static_cast<std::size_t>(i)]->getComponent<Animator>();
        switch (i % 3) {
            case 0:
                EXPECT_TRUE(a->getBool("DancingBool"));
                dances.insert(a->getFloat("Dancing"));
                // The state name is built from the parameter: a Dancing value of 2 must have led
                // to the state Dance2.
                EXPECT_EQ(a->currentStateName(),
                          "Dance" + std::to_string(static_cast<int>(a->getFloat("Dancing"))));
                break;
            case 1:
                EXPECT_TRUE(a->getBool("IdleBool"));
                EXPECT_EQ(a->getFloat("Idle"), 2.f);
                EXPECT_EQ(a->currentStateName(), "Idle");
                break;
            case 2:
                benches.insert(a->getFloat("Bench"));
                EXPECT_EQ(a->currentStateName(),
                          "Sit" + std::to_string(static_cast<int>(a->getFloat("Bench"))));
                break;
        }
    }
    EXPECT_EQ(dances, (std::set<float>{0.f, 1.f, 2.f}));
    EXPECT_EQ(benches, (std::set<float>{0.f, 1.f}));
}

TEST_F(Crowd, HitTwiceInOneStepMakesOneRagdoll) {
    CrowdController* m = member(Vec3(0, 0, 10), Crowdtype::Dancing);
    // The member's object is gone after the hit, so this reference is taken beforehand and m is
    // not used again.
    Ref<SceneObject> memberObject = m->object();
    auto car = testsupport::makeVehicle(eng, Vec3(0, 1, 0));
    // A second solid part beside the hull: both touch the member in the same step.
    SceneObject* bumper = car.root->createChild("Bumper");
    bumper->setTag("PlayerCar");
    bumper->setLocalPosition(Vec3(0, -0.2f, 0));
    bumper->addComponent<BoxCollider>(Vec3(2.2f, 0.4f, 4.f));
    eng.runFrame();
    car.drive(Vec3(0, 0, 15));
    // Ten metres at 15 m/s take about 0.67 s, so the run covers the hit and some time after it.
    eng.runSeconds(1.5);
    EXPECT_FALSE(memberObject.alive());
    EXPECT_EQ(ragdolls(), 1);
    // The ragdoll stood where the member stood.
    SceneObject* ragdoll = eng.findFirst<RagdollScript>()->object();
    EXPECT_NEAR(ragdoll->position().z, 10.f, 1e-3f);
}

// The same run-up as the ragdoll test, but the vehicle is untagged, so the contact must leave the
// member as it was.
TEST_F(Crowd, TouchedByAnythingButThePlayerKeepsDancing) {
    CrowdController* m = member(Vec3(0, 0, 10), Crowdtype::idle);
    auto cart = testsupport::makeVehicle(eng, Vec3(0, 1, 0), "Untagged", "Cart");
    eng.runFrame();
    cart.drive(Vec3(0, 0, 15));
    eng.runSeconds(1.5);
    ASSERT_NE(eng.findObject("Member"), nullptr);
    EXPECT_EQ(m->getComponent<Animator>()->currentStateName(), "Idle");
    EXPECT_TRUE(m->OneTime());
    EXPECT_EQ(ragdolls(), 0);
}

TEST_F(Crowd, RagdollFallsForOneSecondOnItsJointsThenFreezes) {
    SceneObject* ragdoll = eng.instantiate(PersonTemplates::Ragdoll("person"), Vec3(0, 0.3f, 0),
                                           math::euler(80, 0, 0));
    eng.runFrame();
    auto bodies = ragdoll->getComponentsInChildren<RigidBody>();
    ASSERT_EQ(bodies.size(), 6u);
    eng.runFrames(3);
    for (Joint* j : ragdoll->getComponentsInChildren<Joint>()) EXPECT_TRUE(j->holding());
    const Vec3 headStart = ragdoll->find("Head")->position();
    // One frame, three frames and 0.9 s add up to about 0.97 s, just short of the one second after
    // which the bodies freeze.
    eng.runSeconds(0.9);
    for (RigidBody* b : bodies) EXPECT_FALSE(b->isKinematic());
    EXPECT_LT(ragdoll->find("Head")->position().y, headStart.y - 0.1f);
    // This brings the total to about 1.12 s, past the freeze.
    eng.runSeconds(0.15);
    for (RigidBody* b : bodies) EXPECT_TRUE(b->isKinematic());
    EXPECT_EQ(ragdoll->getComponent<RagdollScript>()->RigidBodies().size(), 6u);
    const Vec3 frozen = ragdoll->find("Head")->position();
    eng.runSeconds(1.0);
    // Compared without a tolerance: the simulation does not move kinematic bodies, so the head may
    // not drift at all.
    EXPECT_EQ(ragdoll->find("Head")->position(), frozen);
    // Destroying it lets go of the joints before the bodies leave the world.
    eng.destroy(ragdoll);
    // No expectation follows; the destruction just has to run through while the engine is still
    // alive.
    eng.runFrames(2);
}

// Three rounds of 0.6 s take 1.8 s, well inside the five-second clip, so a second entry in the
// history would mean a bump restarted it.
TEST_F(Crowd, ClothSoundsOnceWhileItsSoundPlays) {
    SceneObject* flag = eng.createObject("Flag");
    flag->setPosition(Vec3(0, 1, 10));
    flag->addComponent<BoxCollider>(Vec3(2, 2, 0.2f));
    auto* sound = flag->addComponent<AudioSource>();
    sound->clip = makeClip("flap", 5.f);
    flag->addComponent<Cloth>()->cloth = sound;
    auto car = testsupport::makeVehicle(eng, Vec3(0, 1, 0), "Untagged", "Cart");
    eng.runFrame();
    // Bump it three times within the sound's five seconds.
    for (int i = 0; i < 3; ++i) {
        car.teleport(Vec3(0, 1, 6.5f));
        car.drive(Vec3(0, 0, 6));
        eng.runSeconds(0.4);
        // Moving the cart away ends the contact, so the next round begins a new one.
        car.teleport(Vec3(0, 1, 0));
        car.stop();
        eng.runSeconds(0.2);
    }
    EXPECT_EQ(sound->playHistory().size(), 1u);
}

}  // namespace
