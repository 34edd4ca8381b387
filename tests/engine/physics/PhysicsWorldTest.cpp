/*
 * Runs small physics scenes through a whole Engine and checks contact callbacks, motion, raycasts
 * and what is left when things go away. PhysicsTest builds triggers and balls, and its Recorder
 * components write callbacks as lines into one shared log, so most contact tests move something,
 * run frames and compare lines. Objects without a Recorder still take part in contacts but add no
 * lines, which the tests use to watch one side only. Parameterised suites repeat one scenario for
 * several ways of ending a contact and several orders of adding body and collider.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

/// Writes every contact callback it receives as "<who> <event> <other object>".
struct Recorder : Behaviour {
    explicit Recorder(std::vector<std::string>* out) : log(out) {}
    // Borrowed from the fixture, so it must outlive the component.
    std::vector<std::string>* log;
    // Collisions are kept by value, so a test can examine the velocity and normal after the
    // callback has returned.
    std::vector<Collision> begins;
    void add(const char* what, const SceneObject* other) {
        log->push_back(object()->name() + " " + what + " " + other->name());
    }
    void onTriggerEnter(Collider& c) override { add("enter", c.object()); }
    void onTriggerExit(Collider& c) override { add("exit", c.object()); }
    void onCollisionBegin(const Collision& c) override {
        add("begin", c.object);
        begins.push_back(c);
    }
    void onCollisionEnd(const Collision& c) override { add("end", c.object); }
};

class PhysicsTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the engine, which ends contacts as it closes
    Engine eng;

    // The default size of 2 makes a cube that reaches 1 unit from its centre; the distances in the
    // tests below build on that.
    SceneObject* trigger(const char* name, Vec3 at, Vec3 size = Vec3(2.f)) {
        SceneObject* o = eng.createObject(name);
        o->setPosition(at);
        o->addComponent<BoxCollider>(size)->setTrigger(true);
        o->addComponent<Recorder>(&log);
        return o;
    }
    /// A gravity-free ball body moving at `velocity`.
    SceneObject* ball(const char* name, Vec3 at, Vec3 velocity, bool withRecorder = true) {
        SceneObject* o = eng.createObject(name);
        o->setPosition(at);
        o->addComponent<SphereCollider>(0.5f);
        auto* rb = o->addComponent<RigidBody>(1.f);
        rb->setUseGravity(false);
        rb->setVelocity(velocity);
        // Left out when a test wants only the other side's lines in the log.
        if (withRecorder) o->addComponent<Recorder>(&log);
        return o;
    }
    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(PhysicsTest, BodyThroughTriggerEntersAndExitsOnBothSidesOnce) {
    trigger("gate", Vec3(0, 0, 0));
    ball("car", Vec3(-4, 0, 0), Vec3(10, 0, 0));
    // The ball's radius is 0.5 and the gate reaches from -1 to 1, so at 10 units a second they
    // touch at x = -1.5 after 0.25 seconds and part at x = 1.5 after 0.55. One second covers both
    // events.
    eng.runSeconds(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"gate enter car", "car enter gate", "gate exit car",
                                             "car exit gate"}));
}

TEST_F(PhysicsTest, StaticAndKinematicPairsFollowTheRules) {
    // Two static colliders never report; a kinematic mover reports with a static trigger.
    trigger("zone", Vec3(0, 0, 0));
    SceneObject* wall = eng.createObject("wall");
    // Sits inside the zone with no body of its own, so the two static colliders overlap from the
    // start without a line in the log.
    wall->addComponent<BoxCollider>(Vec3(1.f));
    SceneObject* mover = eng.createObject("mover");
    mover->setPosition(Vec3(-5, 0, 0));
    mover->addComponent<BoxCollider>(Vec3(1.f));
    mover->addComponent<RigidBody>(1.f, true);
    mover->addComponent<Recorder>(&log);
    eng.runFrames(3);
    // The mover is still at x = -5, clear of both, so any line here would come from the static
    // pair.
    EXPECT_TRUE(log.empty());
    mover->setPosition(Vec3(0, 0, 0));
    eng.runFrames(3);
    // Kinematic against a static solid wall: no collision; against the trigger: enter.
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter mover", "mover enter zone"}));
}

TEST_F(PhysicsTest, CollisionCarriesRelativeVelocityAtFirstContactAndEnds) {
    SceneObject* a = ball("a", Vec3(-2, 0, 0), Vec3(6, 0, 0));
    ball("b", Vec3(2, 0, 0), Vec3(-3, 0, 0));
    // The gap between the surfaces is 4 - 0.5 - 0.5 = 3 and closes at 6 + 3 = 9 units a second, so
    // they meet after a third of a second.
    eng.runSeconds(0.5);
    ASSERT_TRUE(logged("a begin b"));
    ASSERT_TRUE(logged("b begin a"));
    // Refers into a vector that may move its elements when another contact is added, so it is read
    // before the engine runs again.
    const Collision& seenByA = a->getComponent<Recorder>()->begins.at(0);
    // The velocity of b minus that of a: -3 - 6 = -9. It has to be the value from before the
    // impact, as the solver changes both velocities.
    EXPECT_NEAR(seenByA.relativeVelocity.x, -9.f, 1e-3f);  // b relative to a
    EXPECT_NEAR(glm::length(seenByA.relativeVelocity), 9.f, 1e-3f);
    EXPECT_EQ(seenByA.collider->object()->name(), "b");
    EXPECT_LT(seenByA.normal.x, 0.f);  // from b towards a
    eng.runSeconds(2.0);               // they bounce apart
    EXPECT_TRUE(logged("a end b"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "a begin b"), 1);
}

TEST_F(PhysicsTest, SlowAndFastImpactsReportTheirApproachSpeed) {
    // A slow body is stopped by the solver before it penetrates, and must not fall asleep
    // on the way.
    for (float speed : {0.3f, 9.f}) {
        log.clear();
        SceneObject* wall = eng.createObject("wall");
        wall->setPosition(Vec3(2, 0, 0));
        wall->addComponent<BoxCollider>(Vec3(1, 4, 4));
        SceneObject* b = ball("b", Vec3(0.f), Vec3(speed, 0, 0));
        // The ball's surface is 1 unit from the wall's face, so contact comes after 1 / speed
        // seconds, and twice that leaves as much time again to notice a second begin. For 0.3 this
        // is about 6.7 seconds, for 9 about 0.22.
        eng.runSeconds(2.0 / speed);
        const auto& begins = b->getComponent<Recorder>()->begins;
        ASSERT_EQ(begins.size(), 1u) << speed;
        EXPECT_NEAR(glm::length(begins[0].relativeVelocity), speed, 1e-4f);
        eng.destroy(wall);
        eng.destroy(b);
        // Lets the destruction take effect, so the next speed starts without the old wall and ball
        // in its way.
        eng.runFrame();
    }
}

TEST_F(PhysicsTest, RestingBodyBeginsOnceAndFallsUnderGravity) {
    SceneObject* ground = eng.createObject("ground");
    ground->addComponent<BoxCollider>(Vec3(20, 1, 20));
    ground->addComponent<Recorder>(&log);
    SceneObject* box = eng.createObject("box");
    box->setPosition(Vec3(0, 3, 0));
    box->addComponent<BoxCollider>(Vec3(1.f));
    box->addComponent<RigidBody>(2.f);
    eng.runSeconds(4.0);
    // The ground is 1 thick and centred on 0, so its top is at 0.5; the box adds half its own
    // height and rests at 1.0.
    EXPECT_NEAR(box->position().y, 1.0f, 0.05f);
    // Only the ground has a Recorder. A resting contact that flickered would add end and begin
    // lines here.
    EXPECT_EQ(log, (std::vector<std::string>{"ground begin box"}));
}

TEST_F(PhysicsTest, ChildCollidersReportToTheirObjectAndToTheBodyObject) {
    trigger("zone", Vec3(0, 0, 0));
    SceneObject* car = eng.createObject("car");
    car->setPosition(Vec3(-5, 0, 0));
    car->addComponent<Recorder>(&log);
    SceneObject* hull = car->createChild("hull");
    hull->addComponent<BoxCollider>(Vec3(1.f));
    hull->addComponent<Recorder>(&log);
    SceneObject* wheel = car->createChild("wheel");
    // The wheel's top is at -1 + 0.3 = -0.7, above the zone's bottom at -1, so it passes into the
    // zone as well as the hull.
    wheel->setLocalPosition(Vec3(0, -1, 0));
    wheel->addComponent<SphereCollider>(0.3f)->setTrigger(true);
    // The body comes last: colliders already in the world move over to it.
    auto* rb = car->addComponent<RigidBody>(1.f);
    rb->setUseGravity(false);
    rb->setVelocity(Vec3(5, 0, 0));
    // From x = -5 at 5 units a second the car ends near the middle of the zone, so the contacts
    // are still open when the log is read.
    eng.runSeconds(1.0);
    EXPECT_TRUE(logged("hull enter zone"));
    EXPECT_TRUE(logged("car enter zone"));
    // The car's own object hears of the contact too, but the zone is told once for the hull, not a
    // second time on account of the body above it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "zone enter hull"), 1);
    // The wheel is a trigger too; trigger-trigger pairs count when one side has a body.
    EXPECT_TRUE(logged("zone enter wheel"));
    // The child has to follow its parent while the simulation moves the body.
    EXPECT_NEAR(hull->position().x, car->position().x, 1e-4f);
}

// One way for a body to stop touching the zone: `end` carries it out on the car, and `name`
// becomes part of the test's name.
struct EndCase {
    const char* name;
    void (*end)(Engine&, SceneObject* car);
};

class ContactEnding : public PhysicsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnding, LeavingTheWorldEndsContactsForTheOtherSide) {
    trigger("zone", Vec3(0, 0, 0));
    SceneObject* car = ball("car", Vec3(0, 0, 0), Vec3(0.f), false);
    eng.runFrames(2);
    // Checks that the contact is open first; without it, a missing exit later could just mean that
    // nothing had touched.
    ASSERT_EQ(log, (std::vector<std::string>{"zone enter car"}));
    GetParam().end(eng, car);
    eng.runFrames(2);
    // Exactly one exit. With only the body disabled the collider still overlaps the zone, but both
    // sides are then static, and such a pair does not report.
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter car", "zone exit car"}));
    // The log shows what was told to the zone; this shows that the world has let go of the contact
    // as well.
    EXPECT_EQ(PhysicsWorld::current().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContactEnding,
    ::testing::Values(
        EndCase{"ColliderDisabled",
                [](Engine&, SceneObject* c) { c->getComponent<Collider>()->setEnabled(false); }},
        EndCase{"ObjectDeactivated", [](Engine&, SceneObject* c) { c->setActive(false); }},
        EndCase{"ObjectDestroyed", [](Engine& e, SceneObject* c) { e.destroy(c); }},
        EndCase{"BodyDisabledLeavesAStaticCollider",
                [](Engine&, SceneObject* c) { c->getComponent<RigidBody>()->setEnabled(false); }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, InactiveObjectsGetNoCallbacksAndReturnOnActivation) {
    SceneObject* zone = trigger("zone", Vec3(0, 0, 0));
    SceneObject* listener = zone->createChild("listener");
    (void)listener;
    // Switched off before the car appears, so the two overlap for three frames without ever having
    // been in contact.
    zone->setActive(false);
    SceneObject* car = ball("car", Vec3(0, 0, 0), Vec3(0.f), false);
    eng.runFrames(3);
    EXPECT_TRUE(log.empty());
    zone->setActive(true);
    eng.runFrames(2);
    // The car has not moved since it was created, so the enter comes from the zone's activation
    // alone.
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter car"}));
    (void)car;
}

TEST_F(PhysicsTest, CallbackThatDisablesTheOtherSideEndsItCleanly) {
    struct Closer : Behaviour {
        void onTriggerEnter(Collider& c) override { c.object()->setActive(false); }
    };
    SceneObject* zone = trigger("zone", Vec3(0, 0, 0));
    // Added after the zone's Recorder, which writes its own enter line. The car has a Recorder as
    // well, so a callback reaching it after it was switched off would show up in the log.
    zone->addComponent<Closer>();
    ball("car", Vec3(0, 0, 0), Vec3(0.f));
    eng.runFrames(3);
    // The car was switched off inside the zone's callback: it hears nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter car", "zone exit car"}));
}

TEST_F(PhysicsTest, FrozenTimeRunsNoSteps) {
    SceneObject* b = ball("b", Vec3(0, 0, 0), Vec3(1, 0, 0), false);
    eng.time().setTimeScale(0.f);
    eng.runFrames(30);
    // Compared exactly, because without a step the position must not change at all, not even by
    // rounding.
    EXPECT_EQ(b->position().x, 0.f);
    eng.time().setTimeScale(1.f);
    eng.runSeconds(1.0);
    // One second at 1 unit a second; the tolerance allows for 0.03 seconds of difference between
    // frame time and whole steps.
    EXPECT_NEAR(b->position().x, 1.f, 0.03f);
}

TEST_F(PhysicsTest, TeleportingADynamicBodyMovesIt) {
    trigger("zone", Vec3(10, 0, 0));
    SceneObject* b = ball("b", Vec3(0, 0, 0), Vec3(0.f), false);
    eng.runFrames(2);
    // Writes the object's position directly while the body is at rest. The simulation has to take
    // the new place over instead of putting its old one back on the next frame.
    b->setPosition(Vec3(10, 0, 0));
    eng.runFrames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter b"}));
    EXPECT_NEAR(b->position().x, 10.f, 1e-4f);
}

// Drops twelve boxes onto a ground in an engine of its own and returns the final poses, 7 floats
// per box and so 84 in all. Nothing is shared with an earlier call through the fixture, so two
// calls can be compared.
std::vector<float> simulatePile() {
    Engine e;
    SceneObject* ground = e.createObject("ground");
    ground->addComponent<BoxCollider>(Vec3(30, 1, 30));
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = e.createObject("box");
        // The small shifts repeat every three boxes in x and every two in z, and the turn differs
        // from box to box, so the pile lands unevenly and gives the solver many contacts whose
        // order could affect the result.
        o->setPosition(Vec3(0.3f * static_cast<float>(i % 3), 1.f + 1.1f * static_cast<float>(i),
                            0.2f * static_cast<float>(i % 2)));
        o->setEulerAngles(Vec3(0, 17.f * static_cast<float>(i), 5.f));
        o->addComponent<BoxCollider>(Vec3(1.f));
        o->addComponent<RigidBody>(1.f);
        boxes.push_back(o);
    }
    e.runSeconds(3.0);
    std::vector<float> out;
    for (SceneObject* o : boxes) {
        const Vec3 p = o->position();
        const Quat q = o->rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, TwoFreshWorldsAgreeBitForBit) {
    const std::vector<float> first = simulatePile();
    const std::vector<float> second = simulatePile();
    // memcmp below reads the first list's length from both, so the sizes have to agree first.
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes instead of values: a difference in the last bit fails, and so would 0 against
    // -0, which == treats as equal.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST_F(PhysicsTest, HeightFieldAndMeshHoldBodiesUp) {
    SceneObject* field = eng.createObject("field");
    field->addComponent<HeightFieldCollider>(3, 3, std::vector<float>(9, 2.f), Vec2(5.f));
    SceneObject* ramp = eng.createObject("ramp");
    ramp->setPosition(Vec3(20, 0, 0));
    // A flat 10 by 10 square of two triangles that share the edge from corner 0 to corner 2. Both
    // are wound so that their normals point up by the right-hand rule, towards the falling ball,
    // which comes down right on the shared edge.
    ramp->addComponent<MeshCollider>(
        std::vector<Vec3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
        std::vector<int>{0, 2, 1, 0, 3, 2});
    SceneObject* onField = ball("onField", Vec3(5, 4, 5), Vec3(0.f), false);
    // ball() switches gravity off, so it has to be switched on again for the drop.
    onField->getComponent<RigidBody>()->setUseGravity(true);
    SceneObject* onMesh = ball("onMesh", Vec3(20, 3, 0), Vec3(0.f), false);
    onMesh->getComponent<RigidBody>()->setUseGravity(true);
    eng.runSeconds(3.0);
    // The nine heights are the same 2, so the surface is flat and the ball rests one radius above
    // it, at 2.5.
    EXPECT_NEAR(onField->position().y, 2.5f, 0.05f);
    EXPECT_NEAR(onMesh->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, CharacterWalksOnGroundAndStopsAtAWall) {
    SceneObject* ground = eng.createObject("ground");
    // Half the thickness below zero puts the ground's top at exactly 0, which the heights below
    // are measured from.
    ground->setPosition(Vec3(0, -0.5f, 0));
    ground->addComponent<BoxCollider>(Vec3(40, 1, 40));
    SceneObject* wall = eng.createObject("wall");
    wall->setPosition(Vec3(5, 1, 0));
    wall->addComponent<BoxCollider>(Vec3(1, 4, 10));
    trigger("zone", Vec3(2, 1, 0), Vec3(1, 2, 2));
    SceneObject* walker = eng.createObject("walker");
    walker->setPosition(Vec3(0, 3, 0));
    auto* cc = walker->addComponent<CharacterController>(0.4f, 1.8f);
    eng.runSeconds(2.0);
    EXPECT_TRUE(cc->isGrounded());
    // The walker is 1.8 tall with its position at the middle, so it stands at about 0.9.
    EXPECT_NEAR(walker->position().y, 0.9f, 0.1f);
    cc->setCenter(Vec3(0, 0.1f, 0));  // rebuilds the walker in place
    cc->setVelocity(Vec3(3, 0, 0));
    eng.runSeconds(3.0);
    // The wall's near face is at 5 - 0.5 = 4.5, and the walker's radius of 0.4 stops its centre at
    // 4.1. Unhindered it would have covered 9 units in this time.
    EXPECT_NEAR(walker->position().x, 5.f - 0.5f - 0.4f, 0.1f);
    // The zone lies between the start and the wall, so reaching the wall also shows that a trigger
    // does not block the walker.
    EXPECT_TRUE(logged("zone enter walker"));
}

TEST_F(PhysicsTest, RaycastFindsTheClosestSolidCollider) {
    trigger("zone", Vec3(0, 0, 3));
    SceneObject* wall = eng.createObject("wall");
    wall->setPosition(Vec3(0, 0, 6));
    wall->addComponent<BoxCollider>(Vec3(4, 4, 1));
    eng.runFrame();
    RaycastHit hit;
    // Without the last argument triggers are passed over, so the ray goes through the nearer zone
    // and meets the wall's near face at 6 - 0.5 = 5.5.
    ASSERT_TRUE(PhysicsWorld::current().raycast(Vec3(0.f), Vec3(0, 0, 1), 20.f, &hit));
    EXPECT_EQ(hit.collider->object()->name(), "wall");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // The same ray with triggers included now stops at the zone, which is nearer than the wall.
    ASSERT_TRUE(PhysicsWorld::current().raycast(Vec3(0.f), Vec3(0, 0, 1), 20.f, &hit, true));
    EXPECT_EQ(hit.collider->object()->name(), "zone");
}

// ---- scenes that open with their bodies ----

enum class Layout { ColliderFirst, BodyFirst, ColliderOnChild };

// The parameter says whether the collider or the body is added first, and whether the collider
// sits on the body's object or on a child. The outcome has to be the same for each.
class BodyScene : public PhysicsTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(BodyScene, TheBodyOwnsItsColliderFromTheOpenAndTheCloseEndsItsContact) {
    // The builder captures the fixture to give the ground's Recorder its log. "Empty" has no
    // builder, so opening it replaces the boxes with a scene that holds nothing.
    eng.scenes().setBuild({{"Boxes",
                            [this](Scene& s) {
                                SceneObject* ground = s.createObject("ground");
                                ground->setPosition(Vec3(0, -0.5f, 0));
                                ground->addComponent<BoxCollider>(Vec3(20, 1, 20));
                                ground->addComponent<Recorder>(&log);
                                SceneObject* box = s.createObject("box");
                                box->setPosition(Vec3(0, 2, 0));
                                SceneObject* part = GetParam() == Layout::ColliderOnChild
                                                        ? box->createChild("part")
                                                        : box;
                                if (GetParam() == Layout::BodyFirst)
                                    box->addComponent<RigidBody>(1.f);
                                part->addComponent<BoxCollider>(Vec3(1.f));
                                if (GetParam() != Layout::BodyFirst)
                                    box->addComponent<RigidBody>(1.f);
                            }},
                           {"Empty", nullptr}});
    Scene& scene = eng.scenes().openNow("Boxes");
    SceneObject* box = scene.findActive("box");
    auto* collider = box->getComponentInChildren<BoxCollider>();
    // Read before any frame runs, so the collider must have found its body by the time the scene
    // is open, also when the body was added after it.
    EXPECT_EQ(collider->attachedBody(), box->getComponent<RigidBody>());
    // The ground and the box's body: the static stint of a collider met before its body left
    // nothing behind.
    EXPECT_EQ(PhysicsWorld::current().bullet().getNumCollisionObjects(), 2);
    eng.runSeconds(1.0);
    EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
    eng.scenes().openNow("Empty");
    // Guards the two indexed reads below, and also rules out repeated begin or end lines.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "ground begin box");
    // rfind with position 0 tests for a prefix. The name after "end" is left open, so the check
    // does not depend on which object is reported while the scene closes.
    EXPECT_EQ(log[1].rfind("ground end ", 0), 0u) << log[1];
    EXPECT_EQ(PhysicsWorld::current().contactCount(), 0u);
    // Both objects of the old scene have left the Bullet world, not just the contact between them.
    EXPECT_EQ(PhysicsWorld::current().bullet().getNumCollisionObjects(), 0);
}

std::string layoutName(const ::testing::TestParamInfo<Layout>& info) {
    switch (info.param) {
        case Layout::ColliderFirst:
            return "ColliderFirst";
        case Layout::BodyFirst:
            return "BodyFirst";
        case Layout::ColliderOnChild:
            // Falls through to the return at the end, so the function returns a name on every path
            // without a default label.
            break;
    }
    return "ColliderOnChild";
}

INSTANTIATE_TEST_SUITE_P(Layouts, BodyScene,
                         ::testing::Values(Layout::ColliderFirst, Layout::BodyFirst,
                                           Layout::ColliderOnChild),
                         layoutName);

TEST_F(PhysicsTest, AZoneEnteredManyTimesEndsOnlyItsLiveContactWhenItGoes) {
    SceneObject* zone = trigger("zone", Vec3(0, 0, 0));
    // At x = 20 the ball is far outside the zone, so each trip there ends the contact and each
    // trip back begins a new one.
    SceneObject* car = ball("car", Vec3(20, 0, 0), Vec3(0.f));
    for (int i = 0; i < 30; ++i) {
        car->setPosition(Vec3(0, 0, 0));
        eng.runFrames(2);
        car->setPosition(Vec3(20, 0, 0));
        eng.runFrames(2);
    }
    // Leaves the ball inside, so one contact is open when the zone is destroyed and the 30 earlier
    // ones are already over.
    car->setPosition(Vec3(0, 0, 0));
    eng.runFrames(2);
    eng.destroy(zone);
    eng.runFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "car enter zone"), 31);
    // 30 exits from the loop and one from the destruction. Any earlier contact still on record for
    // the zone would be ended a second time and push the count above 31.
    EXPECT_EQ(std::count(log.begin(), log.end(), "car exit zone"), 31);
    EXPECT_EQ(log.back(), "car exit zone");
    EXPECT_EQ(PhysicsWorld::current().contactCount(), 0u);
}

}  // namespace
