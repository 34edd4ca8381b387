/*
 * Runs waypoint walkers through whole engine frames and checks their speed, their path, the static
 * target they share and the error for an empty route. The fixture lays down the ground and its
 * helpers add waypoints and walkers, which update in the order they were created. The last test
 * uses its own engine to check that a waypoint's icon is recorded only while debug drawing is on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/DebugDraw.h"
#include "game/actors/AIScript.h"
#include "game/actors/WaypointGizmos.h"

using namespace engine;

namespace {

/// Reads the shared target right where it sits in the update order.
class TargetProbe : public Behaviour {
public:
    void onUpdate() override { seen.push_back(AIScript::currentTarget.get()); }
    std::vector<SceneObject*> seen;
};

class Walkers : public ::testing::Test {
protected:
    void SetUp() override {
        // The target is static and outlives each test's engine, so one left by an earlier test is
        // dropped first.
        AIScript::currentTarget.reset();
        SceneObject* ground = eng.createObject("Ground");
        ground->setPosition(Vec3(0, -0.5f, 0));
        ground->addComponent<BoxCollider>(Vec3(400, 1, 400));
    }
    SceneObject* waypoint(const Vec3& at) {
        SceneObject* w = eng.createObject("Waypoint");
        w->setPosition(at);
        return w;
    }
    // Waypoints are visited in the order of the list, which may be empty. They are assigned before
    // the first frame runs, so the script never updates with a half-built route.
    AIScript* walker(const Vec3& at, std::vector<SceneObject*> loop) {
        SceneObject* o = eng.createObject("Walker");
        o->setPosition(at);
        o->addComponent<CharacterController>(0.4f, 1.8f);
        auto* ai = o->addComponent<AIScript>();
        ai->waypoints.assign(loop.begin(), loop.end());
        return ai;
    }
    // Height is left out, so falling or settling on the ground does not count as walking.
    static float flatDistance(const Vec3& a, const Vec3& b) {
        return glm::length(Vec2(a.x - b.x, a.z - b.z));
    }

    Engine eng;
};

TEST_F(Walkers, SingleWaypointIsApproachedAndThenKeptForever) {
    SceneObject* goal = waypoint(Vec3(40, 1, 60));
    AIScript* ai = walker(Vec3(0, 1, 0), {goal});
    float closest = 1e9f;
    // These are 720 frames, twelve seconds at 60 a second. The walker starts about 72 units from
    // the goal, the root of 40 * 40 + 60 * 60.
    for (int i = 0; i < 60 * 12; ++i) {
        eng.runFrame();
        closest = std::min(closest, flatDistance(ai->object()->position(), goal->position()));
        // With one waypoint the next index wraps to the same one, so it has to stay 0 in every
        // frame.
        ASSERT_EQ(ai->WaypointNo(), 0);
    }
    EXPECT_LT(closest, 20.f);
    EXPECT_EQ(ai->WalkSpeed(), 10);
    // It circles its only waypoint rather than walking off.
    EXPECT_LT(flatDistance(ai->object()->position(), goal->position()), 40.f);
    // The ground holds it despite the 100 units a second of fall.
    EXPECT_GT(ai->object()->position().y, 0.5f);
}

TEST_F(Walkers, SpawnedNearItsWaypointsItStandsUntilAFarOneComesUp) {
    SceneObject* near1 = waypoint(Vec3(5, 1, 5));
    SceneObject* near2 = waypoint(Vec3(-5, 1, 8));
    // Its waypoints are about 7.1 and 9.4 units away, both near enough to count as reached, so it
    // passes from one to the other without ever getting a speed.
    AIScript* still = walker(Vec3(0, 1, 0), {near1, near2});
    SceneObject* far = waypoint(Vec3(0, 1, 80));
    // The first waypoint is about 7.1 units away, the second about 128, so this walker sets off
    // once the second comes up.
    AIScript* goes = walker(Vec3(100, 1, 0), {waypoint(Vec3(105, 1, 5)), far});
    const Vec3 stillStart = still->object()->position();
    const Vec3 goesStart = goes->object()->position();
    eng.runFrames(2);
    // The far waypoint came up in the second frame; the first frame's step had speed 0.
    EXPECT_EQ(still->WalkSpeed(), 0);
    eng.runSeconds(2.0);
    EXPECT_EQ(still->WalkSpeed(), 0);
    EXPECT_LT(flatDistance(still->object()->position(), stillStart), 0.05f);
    EXPECT_EQ(goes->WalkSpeed(), 10);
    EXPECT_GT(flatDistance(goes->object()->position(), goesStart), 10.f);
}

TEST_F(Walkers, TwoWalkersInOneFrameEachSetTheSharedTargetInTurn) {
    SceneObject* a = waypoint(Vec3(0, 1, 100));
    SceneObject* b = waypoint(Vec3(50, 1, -100));
    walker(Vec3(0, 1, 0), {a});
    // The probe must be created between the two walkers. It then updates after the first has set
    // the target and before the second replaces it; moving this line would change what it sees.
    auto* afterFirst = eng.createObject("Probe1")->addComponent<TargetProbe>();
    walker(Vec3(50, 1, 0), {b});
    auto* afterSecond = eng.createObject("Probe2")->addComponent<TargetProbe>();
    eng.runFrames(3);
    ASSERT_EQ(afterFirst->seen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(afterFirst->seen[i], a);
        EXPECT_EQ(afterSecond->seen[i], b);
    }
}

TEST_F(Walkers, NoWaypointsLogsOneErrorAndStandsStill) {
    // The capture has to exist before the first frame, when the error can be logged.
    LogCapture log;
    AIScript* ai = walker(Vec3(0, 1, 0), {});
    const Vec3 start = ai->object()->position();
    // A full second of frames shows that the error is not repeated: logging on each update would
    // push the count above 1.
    eng.runSeconds(1.0);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.containsError("AIScript on 'Walker' has no waypoints; it stands still"));
    EXPECT_LT(flatDistance(ai->object()->position(), start), 1e-3f);
}

TEST(WaypointGizmosTest, DrawnOnlyInTheDeveloperView) {
    Engine eng;
    SceneObject* o = eng.createObject("Waypoint");
    o->setPosition(Vec3(3, 0, 4));
    auto* gizmo = o->addComponent<WaypointGizmos>();
    gizmo->wayPointName = "waypoint.png";
    eng.runFrames(2);
    EXPECT_TRUE(DebugDraw::icons().empty());
    DebugDraw::setEnabled(true);
    // The icon list holds the current frame's icons only, so one frame gives exactly one entry,
    // and switching the gizmo off empties the list in the next frame.
    eng.runFrame();
    ASSERT_EQ(DebugDraw::icons().size(), 1u);
    EXPECT_EQ(DebugDraw::icons()[0].name, "waypoint.png");
    EXPECT_EQ(DebugDraw::icons()[0].position, Vec3(3, 0, 4));
    gizmo->wayPointOn = false;
    eng.runFrame();
    EXPECT_TRUE(DebugDraw::icons().empty());
    // The switch is static, so it is turned off again for the tests that follow.
    DebugDraw::setEnabled(false);
}

}  // namespace
