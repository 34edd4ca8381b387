/*
 * Runs the simpler camera behaviours one at a time in a bare engine and checks their motion by
 * numbers. CameraScript eases between two mounts in fixed steps, CameraController settles beside a
 * player, CameraShake wanders around a rest position, and LookAt turns an object to face a camera.
 * Noise is tested on its own, sampled once a frame. Most tests run one frame first, so that the
 * behaviour has started before a reference position is taken. The random source is seeded wherever
 * a signal is drawn from it, which keeps the runs repeatable.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraScript.h"
#include "game/camera/CameraShake.h"
#include "game/camera/LookAt.h"
#include "game/camera/Noise.h"

using namespace engine;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A camera with a CameraScript and two mounts that differ in both position and rotation, so easing
// towards either one shows in both. No frame has run when a test begins, so the script has not
// started yet.
class MountPoints : public ::testing::Test {
protected:
    void SetUp() override {
        mount1 = eng.createObject("Mount1");
        mount1->setPosition({0.f, 5.f, -10.f});
        mount1->setEulerAngles({20.f, 0.f, 0.f});
        mount2 = eng.createObject("Mount2");
        mount2->setPosition({4.f, 1.5f, 2.f});
        mount2->setEulerAngles({5.f, 250.f, 0.f});
        camera = eng.createObject("Camera");
        script = camera->addComponent<CameraScript>();
        script->camTransform1 = mount1;
        script->camTransform2 = mount2;
    }
    Engine eng;
    SceneObject* mount1 = nullptr;
    SceneObject* mount2 = nullptr;
    SceneObject* camera = nullptr;
    CameraScript* script = nullptr;
};

TEST_F(MountPoints, EasesToTheFirstMountThenSwitchesForGood) {
    // Each 0.02 s step leaves 88 percent of the gap. After about 150 steps the remainder is far
    // below the 1e-3 tolerance.
    eng.runSeconds(3.0);
    expectNear(camera->position(), mount1->position(), 1e-3f);
    EXPECT_LT(math::angle(camera->rotation(), mount1->rotation()), 0.1f);
    script->ChangeToTransform2();
    eng.runFrame();
    const float gap = glm::length(camera->position() - mount2->position());
    // The mounts are about 13.1 units apart and one step closes 12 percent of that, so more than
    // 11 units remain after this frame.
    EXPECT_GT(gap, 1.f) << "eases, not a jump";
    eng.runSeconds(3.0);
    expectNear(camera->position(), mount2->position(), 1e-3f);
    EXPECT_LT(math::angle(camera->rotation(), mount2->rotation()), 0.1f);
    // Moving the mount after arrival shows that the script follows the live object and not a
    // position saved at the switch.
    mount2->setPosition({-6.f, 2.f, 0.f});
    eng.runSeconds(3.0);
    expectNear(camera->position(), mount2->position(), 1e-3f);
}

TEST_F(MountPoints, EachPhysicsStepEasesBySixTimesTheStep) {
    eng.runFrame();  // start
    const Vec3 p = camera->position();
    eng.runFrame(0.02f);  // exactly one fixed step
    // 6 * 0.02 = 0.12 of the gap is closed in the one step.
    expectNear(camera->position(), p + (mount1->position() - p) * 0.12f);
}

TEST_F(MountPoints, RaisedSpeedDriftsUpAndSnapsToThree) {
    eng.runFrame();
    script->IncreaseLerpSpeed();
    float previous = script->CurrentLerpSpeed();
    int steps = 0;
    bool snapped = false;
    // Each pass is one fixed step. The limit of 1000 ends the loop if the speed stays short of 3,
    // and the check on snapped then reports it.
    for (; steps < 1000 && !snapped; ++steps) {
        eng.runFrame(0.02f);
        const float now = script->CurrentLerpSpeed();
        snapped = now == 3.f;
        if (!snapped) {
            EXPECT_GT(now, previous);
            // The speed starts from 1, so once it has begun to rise the distance to 3 is below 2.
            EXPECT_LT(3.f - now, 2.f);
        } else {
            EXPECT_LE(3.f - previous, 0.1f) << "jumps only from within 0.1";
        }
        previous = now;
    }
    EXPECT_TRUE(snapped);
    EXPECT_GT(steps, 50) << "a drift, not a jump";
    script->DecreaseLerpSpeed();
    eng.runSeconds(10.0);
    // The comparison is exact, so the way down has to end on 1 itself and not merely close to it.
    EXPECT_EQ(script->CurrentLerpSpeed(), 1.f);
}

TEST(CameraControllerTest, SettlesBesideAStillPlayerAtItsOwnHeight) {
    Engine eng;
    SceneObject* player = eng.createObject("Player");
    player->setPosition({12.f, 0.5f, -7.f});
    SceneObject* camera = eng.createObject("Camera");
    camera->setPosition({0.f, 9.f, 3.f});
    camera->setEulerAngles({30.f, 90.f, 0.f});
    const Quat facing = camera->rotation();
    auto* side = camera->addComponent<CameraController>();
    side->player = player;
    eng.runFrame();
    eng.runFrame();
    // One 1/60 s frame closes 5 * dt of the gap.
    const Vec3 after1 = camera->position();
    eng.runFrame();
    // The camera heads for the player's x minus 5, which is 12 - 5 = 7. The gap left after one
    // more frame should be 1 - 5/60, about 0.917, of this one.
    const float gapBefore = 12.f - 5.f - after1.x;
    EXPECT_NEAR(12.f - 5.f - camera->position().x, gapBefore * (1.f - 5.f / 60.f), 1e-4f);
    eng.runSeconds(5.0);
    // x and z follow the player, while y stays at the camera's own 9 and not the player's 0.5. The
    // rotation is left alone too, which the next line compares exactly.
    expectNear(camera->position(), {7.f, 9.f, -7.f}, 1e-3f);
    EXPECT_EQ(camera->rotation(), facing);
}

TEST(CameraControllerTest, ZeroDivisorHoldsTheCameraWithOneErrorLine) {
    LogCapture log;
    Engine eng;
    SceneObject* player = eng.createObject("Player");
    player->setPosition({12.f, 0.5f, -7.f});
    SceneObject* camera = eng.createObject("Camera");
    auto* side = camera->addComponent<CameraController>();
    side->player = player;
    side->maximumDistance = 0.f;
    // Several frames are run because the message is due once, not once a frame. The camera stays
    // at the origin, where it was created.
    eng.runFrames(5);
    EXPECT_EQ(camera->position(), Vec3(0.f));
    EXPECT_EQ(log.count("CameraController: maximumDistance is 0; the camera holds"), 1);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(NoiseTest, StaysWithinMinusOneToOneAtAnySpeed) {
    Engine eng;
    Random::setSeed(7);
    // The extremes start the wrong way round, so the first sample replaces both.
    float lo = 1.f, hi = -1.f;
    for (float speed : {0.1f, 0.5f, 2.f, 17.f}) {
        Noise n(speed);
        for (int i = 0; i < 4000; ++i) {
            eng.runFrame();
            const float v = n.Update();
            ASSERT_GE(v, -1.f);
            ASSERT_LE(v, 1.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    // Staying inside the range would also hold for a signal stuck at 0, so the test asks for a
    // real swing to both sides.
    EXPECT_LT(lo, -0.3f) << "the signal swings both ways";
    EXPECT_GT(hi, 0.3f);
}

TEST(NoiseTest, SeededSourceRepeatsTheSignal) {
    auto run = [] {
        Engine eng;
        // The seed is set before the Noise is built, so random numbers drawn in its constructor or
        // in Update() come from the same sequence in both runs.
        Random::setSeed(42);
        Noise n(0.5f);
        std::vector<float> out;
        for (int i = 0; i < 10; ++i) {
            eng.runFrame();
            out.push_back(n.Update());
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(CameraShakeTest, StaysWithinReachOfItsRestAndNeverMovesInZ) {
    Engine eng;
    Random::setSeed(3);
    SceneObject* camera = eng.createObject("Camera");
    camera->setPosition({2.f, 6.f, -4.f});
    auto* shake = camera->addComponent<CameraShake>();
    eng.runFrame();
    // The rest position is where the object stood when the shake started. It is read after the
    // first frame because it is not taken before then.
    const Vec3 rest = shake->RestPosition();
    expectNear(rest, {2.f, 6.f, -4.f});
    float reach = 0.f;
    for (int i = 0; i < 6000; ++i) {
        eng.runFrame();
        const Vec3 p = camera->position();
        // 3.5 is the limit on each axis separately, not on the length of the offset. z is compared
        // exactly because the shake leaves it unchanged.
        ASSERT_LE(std::abs(p.x - rest.x), 3.5f);
        ASSERT_LE(std::abs(p.y - rest.y), 3.5f);
        ASSERT_EQ(p.z, rest.z);
        reach = std::max(reach, std::abs(p.x - rest.x));
    }
    // Without this a camera that stood still would pass all the checks above.
    EXPECT_GT(reach, 0.5f);
    // Disabled, it leaves the object where the last frame put it; nothing else moved it.
    shake->setEnabled(false);
    const Vec3 last = camera->position();
    eng.runFrames(10);
    EXPECT_EQ(camera->position(), last);
}

TEST(LookAtTest, FacesTheCameraWhereverItGoes) {
    Engine eng;
    SceneObject* camera = eng.createObject("Camera");
    SceneObject* board = eng.createObject("Board");
    board->setPosition({0.f, 2.f, 0.f});
    board->addComponent<LookAt>()->mainCamera = camera;
    // The three places lie in front of, beside and behind the board, above and below it, so the
    // turn is tried in quite different directions. The up check rules out a board that faces the
    // camera upside down.
    for (Vec3 at : {Vec3(0.f, 2.f, 10.f), Vec3(-8.f, 5.f, 3.f), Vec3(3.f, 0.f, -9.f)}) {
        camera->setPosition(at);
        eng.runFrame();
        expectNear(board->forward(), glm::normalize(at - board->position()), 1e-4f);
        EXPECT_GT(board->up().y, 0.f);
    }
    eng.destroy(camera);
    eng.runFrames(2);  // a missing camera leaves it as it is
}

}  // namespace
