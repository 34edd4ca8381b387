/*
 * Drives a jet ski or boat through its throttle, steering, hops, landings and collisions, one
 * engine frame at a time. Tests set the throttle through calls on the craft and the steering
 * through the joystick's static vector, then read speed, position, flags and the clips played. A
 * helper builds each craft with the same tuning, so tests differ only in the boat flag and the
 * pitch setting. Time-based expectations rest on frames of 1/60 s.
 */
#include "game/actors/JetSki.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/actors/JoyStick.h"

namespace {

class JetSkiTest : public ::testing::Test {
protected:
    // The vector is static and outlives a test, so it is cleared on both sides to keep one test's
    // steering out of the next.
    void SetUp() override { JoyStick::inputVector = {0.f, 0.f}; }
    void TearDown() override { JoyStick::inputVector = {0.f, 0.f}; }

    JetSki* Craft(bool boat = false, float maxSpeedAngle = 1.f) {
        engine::SceneObject* o = eng.createObject("JetSki");
        o->setPosition({0.f, 0.f, 0.f});
        o->addComponent<engine::BoxCollider>(engine::Vec3(1.f, 0.6f, 2.5f));
        auto* body = o->addComponent<engine::RigidBody>(1.f);
        // Contacts cannot turn the body, which leaves the craft's angles to its script.
        body->setFreezeRotation(true);
        o->addComponent<engine::AudioSource>();
        effects = o->createChild("Effects")->addComponent<engine::AudioSource>();
        auto* ski = o->addComponent<JetSki>();
        ski->minY = 0.f;
        ski->maxSpeed = 50.f;
        ski->maxSpeedAngle = maxSpeedAngle;
        ski->jumpForce = 400.f;
        ski->sizeFactor = 1.f;
        ski->isBoat = boat;
        ski->jumpSound = engine::makeClip("jump", 0.5f);
        ski->hitSound = engine::makeClip("hit", 0.5f);
        ski->effectAudio = effects;
        return ski;
    }
    /// How often a clip played on a craft's effects source (the last craft made by default).
    int Played(const char* clip, const JetSki* ski = nullptr) const {
        const engine::AudioSource* source = ski ? ski->effectAudio.get() : effects;
        int n = 0;
        // Clips are matched by name, and each match adds 1 because the comparison converts to an
        // integer.
        for (const auto& c : source->playHistory()) n += c->name == clip;
        return n;
    }

    engine::Engine eng;
    engine::AudioSource* effects = nullptr;
};

}  // namespace

// Uses a boat because it does not hop, so height and speed stay undisturbed over the long runs.
TEST_F(JetSkiTest, ThrottleForwardCoastAndReverse) {
    JetSki* ski = Craft(true);
    eng.runFrame();
    ski->Move(true);
    eng.runSeconds(6.0);
    // Speed is a fraction that eases towards 1. At a rate of 1 per second, 360 frames leave (1 -
    // 1/60)^360, about 0.002, still to go.
    EXPECT_GT(ski->CurrentSpeed(), 0.99f);
    EXPECT_GT(ski->object()->position().z, 50.f);
    EXPECT_NEAR(ski->object()->position().y, 0.f, 0.05f);
    // The engine pitch runs from 0.5 at rest to 1 at full speed.
    EXPECT_FLOAT_EQ(ski->getComponent<engine::AudioSource>()->pitch,
                    0.5f + ski->CurrentSpeed() * 0.5f);

    ski->StopMoving();
    // This frame takes in the released throttle, so the two readings around the next frame differ
    // by one coasting step, a factor of 0.9875.
    eng.runFrame();
    const float before = ski->CurrentSpeed();
    eng.runFrame();
    // Coasting eases at three quarters of the forward rate: speed *= 1 - 0.75 dt.
    EXPECT_NEAR(ski->CurrentSpeed(), before * (1.f - 0.75f / 60.f), 1e-5f);

    ski->Move(false);
    eng.runSeconds(10.0);
    EXPECT_NEAR(ski->CurrentSpeed(), -0.3f, 0.01f);
    const float z = ski->object()->position().z;
    eng.runSeconds(1.0);
    EXPECT_LT(ski->object()->position().z, z - 5.f);
}

// The two directions are not symmetric: going from reverse to forward takes two calls, going from
// forward to reverse takes one.
TEST_F(JetSkiTest, ThrottleControlsFollowTheirOrder) {
    JetSki* ski = Craft();
    eng.runFrame();
    ski->Move(false);
    EXPECT_TRUE(ski->Reverse());
    ski->Move(true);  // only cancels the reverse
    EXPECT_FALSE(ski->Reverse());
    EXPECT_FALSE(ski->Forward());
    ski->Move(true);
    EXPECT_TRUE(ski->Forward());
    ski->Move(false);  // straight to reverse
    EXPECT_FALSE(ski->Forward());
    EXPECT_TRUE(ski->Reverse());
}

TEST_F(JetSkiTest, HopsOnlyNearFullThrottleThenLandsWithADip) {
    JetSki* ski = Craft();
    eng.runFrame();
    eng.runSeconds(5.0);  // at rest: the timer fires and only reschedules
    EXPECT_EQ(Played("jump"), 0);
    EXPECT_FALSE(ski->Jumping());

    ski->Move(true);
    float highest = 0.f;
    bool dipped = false;
    // Ends at the first landing sound, so the flags below are read in the landing's own frame. The
    // limit of 1200 frames, 20 s, keeps a craft that never hops from looping forever.
    for (int frame = 0; frame < 60 * 20 && Played("hit") == 0; ++frame) {
        eng.runFrame();
        highest = std::max(highest, ski->object()->position().y);
    }
    EXPECT_EQ(Played("jump"), 1);
    EXPECT_EQ(Played("hit"), 1);
    EXPECT_GT(highest, 1.f);
    EXPECT_TRUE(ski->Landing());
    // The floor was set to 0 and drops by about one on landing; that gives the craft room to dip
    // below the surface.
    EXPECT_LT(ski->CurrentMinY(), -0.9f);
    for (int frame = 0; frame < 60; ++frame) {
        eng.runFrame();
        dipped = dipped || ski->object()->position().y < -0.05f;
    }
    EXPECT_TRUE(dipped);
    EXPECT_NEAR(ski->object()->position().y, 0.f, 0.05f);  // lifted back as the floor eases up
    EXPECT_FALSE(ski->Landing());
    EXPECT_FALSE(ski->Jumping());
}

TEST_F(JetSkiTest, ASteepRestingPitchEndsTheLandingInItsFirstFrame) {
    // The setup matches the hop test except for this angle, 3 instead of 1.
    JetSki* ski = Craft(false, 3.f);
    eng.runFrame();
    ski->Move(true);
    for (int frame = 0; frame < 60 * 20 && Played("hit") == 0; ++frame) eng.runFrame();
    ASSERT_EQ(Played("hit"), 1);
    eng.runFrame();  // the pitch step of the next frame already passes the end test
    EXPECT_FALSE(ski->Landing());
    EXPECT_FALSE(ski->Jumping());
    EXPECT_LT(ski->CurrentMinY(), -0.9f);  // only the dip marks it
}

TEST_F(JetSkiTest, JetSkiLeansAndABoatNeitherLeansNorHopsAndSteersSlower) {
    JetSki* ski = Craft(false);
    JetSki* boat = Craft(true);
    // Both craft are built at the origin, so the boat is moved 50 aside before the first frame to
    // keep them from colliding.
    boat->object()->setPosition({50.f, 0.f, 0.f});
    eng.runFrame();
    ski->Move(true);
    boat->Move(true);
    eng.runSeconds(3.0);
    JoyStick::inputVector = {1.f, 0.f};
    eng.runFrame();
    // Steering eases at 10 per second for the jet ski, 5 for the boat.
    EXPECT_NEAR(ski->CurrentTurnAngle(), 10.f / 60.f, 1e-4f);
    EXPECT_NEAR(boat->CurrentTurnAngle(), 5.f / 60.f, 1e-4f);
    eng.runSeconds(0.5);
    JoyStick::inputVector = {0.f, 0.f};
    eng.runFrame();
    float lean = ski->object()->localEulerAngles().z;
    // Euler angles may read as 0 to 360, so a lean of -5 degrees shows as 355. Taking the smaller
    // of 355 and 360 - 355 gives 5 for either side.
    EXPECT_GT(std::min(lean, 360.f - lean), 1.f);
    EXPECT_NEAR(boat->object()->localEulerAngles().z, 0.f, 1e-3f);
    eng.runSeconds(10.0);
    EXPECT_GE(Played("jump", ski), 1);
    EXPECT_EQ(Played("jump", boat), 0);
}

TEST_F(JetSkiTest, TerrainStopsTheCraftForGoodAndABuoyDoesNot) {
    JetSki* ski = Craft(true);
    engine::SceneObject* buoy = eng.createObject("Buoy");
    buoy->setPosition({0.f, 0.f, 8.f});
    buoy->addComponent<engine::BoxCollider>(engine::Vec3(1.f));
    engine::SceneObject* shore = eng.createObject("Shore");
    shore->setTag("Terrain");
    shore->setPosition({0.f, 0.f, 40.f});
    shore->addComponent<engine::BoxCollider>(engine::Vec3(40.f, 4.f, 2.f));
    eng.runFrame();
    ski->Move(true);
    eng.runSeconds(1.5);
    // The untagged buoy sits in the path at z = 8, while the near face of the tagged shore is at z
    // = 39.
    EXPECT_FALSE(ski->Stopped());
    eng.runSeconds(6.0);
    EXPECT_TRUE(ski->Stopped());
    const engine::Vec3 held = ski->object()->position();
    eng.runSeconds(1.0);
    EXPECT_NEAR(ski->object()->position().z, held.z, 0.01f);
    EXPECT_GT(ski->CurrentSpeed(), 0.9f);  // the throttle still follows the controls
}

TEST_F(JetSkiTest, APausedGameHoldsThrottleAndSteering) {
    JetSki* ski = Craft();
    eng.runFrame();
    ski->Move(true);
    JoyStick::inputVector = {0.5f, 0.f};
    // Half a second leaves the throttle near 0.39, far from settled, so any easing during the
    // pause would show.
    eng.runSeconds(0.5);
    // The pause is a tiny scale rather than zero: 120 frames, two seconds, pass as only 0.00002 s
    // of game time, which is why the checks below allow small differences.
    eng.time().setTimeScale(1e-5f);
    const float speed = ski->CurrentSpeed();
    const float turn = ski->CurrentTurnAngle();
    const engine::Vec3 at = ski->object()->position();
    eng.runFrames(120);
    EXPECT_NEAR(ski->CurrentSpeed(), speed, 1e-4f);
    EXPECT_NEAR(ski->CurrentTurnAngle(), turn, 1e-4f);
    EXPECT_NEAR(ski->object()->position().z, at.z, 1e-3f);
}
