/*
 * Checks which object a contact callback names and that a component's onStart comes before its
 * first contact. The fixture supplies trigger zones and a parked car, and Probe writes what it
 * receives into a shared list of strings whose order is then compared. The start order tests
 * repeat at several frame rates and show a zone either between frames or from inside another
 * trigger's callback.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

/// Logs its start and every contact as "<object> <event> <other object>".
struct Probe : Behaviour {
    explicit Probe(std::vector<std::string>* out) : log(out) {}
    // Borrowed, not owned: the list has to outlive the component.
    std::vector<std::string>* log;
    void add(const std::string& what) { log->push_back(object()->name() + " " + what); }
    void onStart() override { add("start"); }
    void onTriggerEnter(Collider& c) override { add("enter " + c.object()->name()); }
    void onCollisionBegin(const Collision& c) override { add("begin " + c.object->name()); }
};

/// Shows another object when something enters its own trigger.
struct Reveal : Behaviour {
    Ref<SceneObject> target;
    void onTriggerEnter(Collider&) override {
        if (SceneObject* t = target.get()) t->setActive(true);
    }
};

class ContactRulesTest : public ::testing::Test {
protected:
    // Declared before eng and so destroyed after it, which keeps the pointers held by the Probes
    // valid while the engine closes.
    std::vector<std::string> log;
    Engine eng;

    SceneObject* zone(const char* name, bool active) {
        SceneObject* o = eng.createObject(name);
        o->addComponent<BoxCollider>(Vec3(6.f))->setTrigger(true);
        o->addComponent<Probe>(&log);
        // Comes last, so an inactive zone already has its collider and Probe when it is switched
        // off, and showing it later brings both in together.
        o->setActive(active);
        return o;
    }
    /// A car standing still: the body on the root, its hull collider on a child.
    SceneObject* parkedCar(Vec3 at) {
        SceneObject* car = eng.createObject("car");
        car->setPosition(at);
        car->createChild("hull")->addComponent<BoxCollider>(Vec3(2.f, 1.f, 4.f));
        car->addComponent<RigidBody>(1000.f)->setUseGravity(false);
        return car;
    }
};

TEST_F(ContactRulesTest, CollisionNamesTheObjectCarryingTheOtherBody) {
    SceneObject* car = eng.createObject("car");
    car->setPosition(Vec3(0, 0, -6));
    SceneObject* hull = car->createChild("hull");
    hull->addComponent<BoxCollider>(Vec3(2.f, 1.f, 4.f));
    hull->addComponent<Probe>(&log);
    auto* body = car->addComponent<RigidBody>(1000.f);
    body->setUseGravity(false);
    body->setVelocity(Vec3(0, 0, 10));
    SceneObject* wall = eng.createObject("wall");
    wall->addComponent<BoxCollider>(Vec3(10.f, 4.f, 1.f));
    wall->addComponent<Probe>(&log);
    // The hull's front starts at -6 + 2 = -4 and the wall's near face is at -0.5. At 10 units a
    // second the gap of 3.5 closes in 0.35 seconds, well within this run.
    eng.runSeconds(1.0);
    // The wall meets the car's root, not the hull below it; the car meets the wall's own
    // object, as that side has no body.
    EXPECT_NE(std::find(log.begin(), log.end(), "wall begin car"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "wall begin hull"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "hull begin wall"), log.end());
}

// The parameter is a number of frames per second, as the order has to hold however long a frame
// lasts.
class StartBeforeContacts : public ContactRulesTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartBeforeContacts, ZoneShownAroundAParkedCarStartsBeforeItsEnter) {
    eng.setFrameTime(1.f / static_cast<float>(GetParam()));
    parkedCar(Vec3(0.f));
    SceneObject* later = zone("later", false);
    eng.runFrames(2);
    later->setActive(true);  // as a delayed call between frames would
    eng.runSeconds(0.1);
    // The whole list is compared, so an enter before the start, or a repeated enter, fails the
    // test.
    EXPECT_EQ(log, (std::vector<std::string>{"later start", "later enter hull"}));
}

TEST_P(StartBeforeContacts, ZoneShownInsideAStepStartsBeforeTheNextStep) {
    eng.setFrameTime(1.f / static_cast<float>(GetParam()));
    SceneObject* second = zone("second", false);
    SceneObject* first = eng.createObject("first");
    first->addComponent<BoxCollider>(Vec3(6.f))->setTrigger(true);
    // This zone has no Probe, so it adds nothing to the log and the lines checked below come from
    // the second zone alone.
    first->addComponent<Reveal>()->target = second;
    eng.runFrame();
    // Created only after the first zone has run for a frame. Its contact with that zone then calls
    // Reveal, which activates the second zone from within a contact callback.
    parkedCar(Vec3(0.f));
    eng.runSeconds(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"second start", "second enter hull"}));
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, StartBeforeContacts, ::testing::Values(20, 60, 144),
                         [](const auto& p) { return std::to_string(p.param) + "fps"; });

}  // namespace
