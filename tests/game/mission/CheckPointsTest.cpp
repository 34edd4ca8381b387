/*
 * Sends a car through a row of trigger gates and checks the order rule, the materials and icons
 * that mark the current gate, the shared sound and the finish object. CheckPoints holds the
 * counter, each Checkpoint reacts to the contact, and CheckPointSoundEffect is reached through a
 * static instance. The tests call build once, then pass for each gate, and read the state through
 * small accessors. The car has two colliders, so a single pass can raise two contacts.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/mission/CheckPointSoundEffect.h"
#include "game/mission/CheckPoints.h"
#include "game/mission/Checkpoint.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

/// A course of gates along +Z with icons, a finish object and the shared gate sound; the
/// player's car is driven in and out of the gates by teleporting it through real contacts.
class GateCourse : public ::testing::Test {
protected:
    // The static instance outlives a test's engine, so a leftover from the previous test is
    // dropped before build creates a new one.
    void SetUp() override { CheckPointSoundEffect::instance.reset(); }

    // Assembles the whole course before running its first frame, because the start steps read the
    // gate, icon and finish fields. The gate and icon counts are separate so that a test can make
    // the lists differ in length.
    void build(int gates, int icons, bool lastIsFinal = false) {
        SceneObject* soundObj = eng.createObject("GateSound");
        soundObj->addComponent<AudioSource>();
        soundObj->addComponent<CheckPointSoundEffect>()->checkPointSound = gateClip;
        SceneObject* courseObj = eng.createObject("Course");
        course = courseObj->addComponent<CheckPoints>();
        course->greenMaterial = greenMat;
        course->RedMaterial = redMat;
        finish = eng.createObject("Finish");
        course->levelClear = finish;
        for (int i = 0; i < gates; ++i) {
            SceneObject* g = testsupport::makeTriggerBox(eng, "G" + std::to_string(i), gatePos(i),
                                                         Vec3(6, 4, 1), "Untagged", courseObj);
            g->createChild("Mesh")->addComponent<MeshRenderer>();
            auto* cp = g->addComponent<Checkpoint>();
            // Only the last gate can be the final one; it gets a finish object of its own, apart
            // from the course's levelClear object.
            if (lastIsFinal && i == gates - 1) {
                cp->LastCheckPoint = true;
                gateFinish = eng.createObject("GateFinish");
                cp->ActiveLevelClear = gateFinish;
            }
            course->checkPoints.emplace_back(g);
        }
        for (int i = 0; i < icons; ++i) {
            SceneObject* icon = eng.createObject("Icon" + std::to_string(i));
            icon->addComponent<Image>()->color = Color::white();
            course->checkPointsIcons.emplace_back(icon);
        }
        car = testsupport::makeVehicle(eng, away());
        eng.runFrame();
    }

    // Gates stand 20 units apart from z = 20 on: gate 0 at 20, gate 1 at 40, gate 2 at 60. Each is
    // 1 deep, so the car touches one at a time.
    static Vec3 gatePos(int i) { return Vec3(0, 0, 20.f * static_cast<float>(i + 1)); }
    // Lies 100 units to the side, far outside the gates, which reach only 3 units from the centre
    // line.
    static Vec3 away() { return Vec3(100, 0, 0); }

    /// Drives into gate i and out again.
    void pass(int i) {
        // Teleporting skips the gates in between, so they can be visited in any order. The frames
        // after each move let the contact begin and then end; without leaving, a later pass of the
        // same gate would not count as a new entry.
        car.teleport(gatePos(i));
        eng.runFrames(2);
        car.teleport(away());
        eng.runFrames(2);
    }

    Checkpoint* gate(int i) { return course->checkPoints[i]->getComponent<Checkpoint>(); }
    // Returns the bare pointer, so tests compare which material object is assigned and not merely
    // its colour.
    const Material* material(int i) {
        return course->checkPoints[i]->getComponentInChildren<MeshRenderer>()->material.get();
    }
    Color iconColor(int i) { return course->checkPointsIcons[i]->getComponent<Image>()->color; }
    bool iconShown(int i) { return course->checkPointsIcons[i]->activeSelf(); }
    // Counts the clips started so far on whichever sound object is the current instance.
    std::size_t sounds() {
        return CheckPointSoundEffect::instance->getComponent<AudioSource>()->playHistory().size();
    }

    LogCapture log;
    Engine eng;
    AudioClipPtr gateClip = makeClip("gate", 0.5f);
    MaterialPtr greenMat = makeMaterial("green", Color::green());
    MaterialPtr redMat = makeMaterial("red", Color::red());
    CheckPoints* course = nullptr;
    SceneObject* finish = nullptr;
    SceneObject* gateFinish = nullptr;
    testsupport::TestVehicle car;
};

// Gate 0 alone is open and green, its icon is coloured to match, and the finish is hidden until
// the course is done.
TEST_F(GateCourse, StartMarksTheFirstGateAndHidesTheFinish) {
    build(3, 3);
    EXPECT_TRUE(gate(0)->clearCheckPoint);
    EXPECT_FALSE(gate(1)->clearCheckPoint);
    EXPECT_EQ(material(0), greenMat.get());
    EXPECT_EQ(material(1), redMat.get());
    EXPECT_EQ(material(2), redMat.get());
    EXPECT_EQ(iconColor(0), Color::green());
    EXPECT_EQ(iconColor(1), Color::white());
    EXPECT_FALSE(finish->activeSelf());
    EXPECT_EQ(log.count("G0"), 3);  // the current gate's name, once per gate
}

TEST_F(GateCourse, GatesOutOfOrderAreIgnoredAndInOrderMoveTheCourseToDone) {
    build(3, 3);
    pass(1);  // not the current gate: only the names of what entered are logged
    EXPECT_EQ(course->Counter(), 0);
    EXPECT_EQ(sounds(), 0u);
    EXPECT_TRUE(log.contains("Hull"));
    EXPECT_FALSE(log.contains("CounterCall"));

    pass(0);
    EXPECT_EQ(course->Counter(), 1);
    EXPECT_EQ(sounds(), 1u);  // the wheel box entering next is no longer accepted
    EXPECT_EQ(log.count("CounterCall"), 1);
    EXPECT_EQ(iconColor(1), Color::green());
    EXPECT_FALSE(iconShown(0));
    EXPECT_TRUE(gate(1)->clearCheckPoint);
    EXPECT_EQ(material(1), greenMat.get());
    EXPECT_EQ(material(0), redMat.get());

    // Passing the remaining gates in order brings the counter from 1 to 3, the number of gates,
    // which stops the course and reveals the finish.
    pass(1);
    pass(2);
    EXPECT_TRUE(course->StopUpdating());
    EXPECT_EQ(course->Counter(), 3);
    EXPECT_TRUE(finish->activeSelf());
    EXPECT_EQ(material(2), redMat.get());
    EXPECT_FALSE(iconShown(2));

    // Done: later advances only log.
    course->CheckPointsEnter();
    EXPECT_EQ(course->Counter(), 3);
    // Three accepted passes and the direct call above make four messages, while the counter stays
    // at 3.
    EXPECT_EQ(log.count("CounterCall"), 4);
}

TEST_F(GateCourse, FinalGateKeepsAcceptingAndShowsItsOwnFinish) {
    build(2, 2, true);
    EXPECT_FALSE(gateFinish->activeSelf());
    pass(0);
    pass(1);
    EXPECT_TRUE(gateFinish->activeSelf());
    EXPECT_EQ(material(1), redMat.get());
    // Only gate 0 advanced the counter; the final gate leaves it at 1, so the course's own finish
    // stays hidden and the gate remains open for another pass.
    EXPECT_EQ(course->Counter(), 1);
    EXPECT_TRUE(gate(1)->clearCheckPoint);
    EXPECT_FALSE(finish->activeSelf());
    // Hull and wheel box each sound once per pass; a second pass repeats it.
    const std::size_t afterFirst = sounds();
    EXPECT_EQ(afterFirst, 1u + 2u);
    pass(1);
    EXPECT_EQ(sounds(), afterFirst + 2u);
    EXPECT_TRUE(gateFinish->activeSelf());
}

TEST_F(GateCourse, AnEnemyOnlyLeavesItsName) {
    build(2, 2);
    auto enemy = testsupport::makeVehicle(eng, away() + Vec3(0, 0, 50), "Enemy", "EnemyCar");
    // The tag on the colliders decides whether a gate accepts a vehicle, so both of them are
    // changed.
    enemy.hull->setTag("Enemy");
    enemy.wheels->setTag("Enemy");
    enemy.teleport(gatePos(0));
    eng.runFrames(2);
    EXPECT_EQ(course->Counter(), 0);
    EXPECT_EQ(sounds(), 0u);
    EXPECT_TRUE(log.contains("Hull"));
}

TEST_F(GateCourse, ShorterIconListIsNeverReadPastItsEnd) {
    // Three gates share one icon, so advancing to gates 1 and 2 asks for icon indexes that do not
    // exist. The course must still run to its end.
    build(3, 1);
    pass(0);
    pass(1);
    pass(2);
    EXPECT_TRUE(course->StopUpdating());
    EXPECT_FALSE(iconShown(0));
    EXPECT_TRUE(finish->activeSelf());
}

TEST_F(GateCourse, SoundEffectSurvivesLoadsAndTheLastStartedPlays) {
    build(1, 0);
    SceneObject* first = CheckPointSoundEffect::instance->object();
    // Living in the persistent scene is what keeps the sound object alive across scene loads.
    EXPECT_EQ(first->scene(), &eng.scenes().persistentScene());
    SceneObject* second = eng.createObject("GateSound2");
    second->addComponent<AudioSource>();
    second->addComponent<CheckPointSoundEffect>()->checkPointSound = gateClip;
    // The second object's start step runs in this frame and takes over the static instance from
    // the first.
    eng.runFrame();
    EXPECT_EQ(CheckPointSoundEffect::instance->object(), second);
}

}  // namespace
