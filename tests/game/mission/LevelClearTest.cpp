/*
 * Parks a car in a trigger zone and follows what the filling indicator leads to. A final zone
 * (oneWay true) sets GamePlayControl::levelClear; an intermediate one blacks out the screen,
 * advances the checkpoint course, switches itself off and becomes final. The fixture builds the
 * zone as final with the car far outside, so the intermediate tests must clear oneWay before they
 * call enter().
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/mission/CheckPoints.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/LevelClear.h"
#include "support/VehicleFixture.h"

using namespace engine;

namespace {

class Zone : public ::testing::Test {
protected:
    void SetUp() override {
        // These flags are static and outlive each engine. A levelClear left by an earlier test
        // would end the waiting loop of the fill test at once.
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        indicator = eng.createObject("Parking")->addComponent<Image>();
        indicator->fillAmount = 0.f;
        blackout = eng.createObject("Black")->addComponent<Animator>();
        SceneObject* zoneObj =
            testsupport::makeTriggerBox(eng, "Zone", Vec3(0, 0, 0), Vec3(8, 4, 8), "Untagged");
        zone = zoneObj->addComponent<LevelClear>();
        zone->parkingImage = indicator->object();
        zone->blackImage = blackout->object();
        zone->oneWay = true;
        car = testsupport::makeVehicle(eng, outside);
    }
    /// Runs frames until the car is in and filling; returns the game time of that frame.
    double enter() {
        car.teleport(Vec3(0.f));
        // Gives up after 20 frames, so a zone that never starts to fill fails the test instead of
        // hanging it.
        for (int i = 0; i < 20 && !zone->StartLoading(); ++i) eng.runFrame();
        return eng.time().time();
    }

    const Vec3 outside{50, 0, 0};
    // Declared before eng and so destroyed after it: the capture lasts for the whole life of the
    // engine.
    LogCapture log;
    Engine eng;
    Image* indicator = nullptr;
    Animator* blackout = nullptr;
    LevelClear* zone = nullptr;
    testsupport::TestVehicle car;
};

class FinalZoneFill : public Zone, public ::testing::WithParamInterface<int> {};

TEST_P(FinalZoneFill, ParkingAboutOnePointOneSecondsClearsTheLevelOnce) {
    eng.setFrameTime(1.f / static_cast<float>(GetParam()));
    eng.runFrames(3);  // the smoothed frame time settles on the frame rate
    const double start = enter();
    ASSERT_TRUE(zone->StartLoading());
    while (!GamePlayControl::levelClear && eng.time().time() < start + 3.0) eng.runFrame();
    // ln 3 s in the limit; whole frames land a little earlier.
    EXPECT_NEAR(eng.time().time() - start, 1.1, 0.1);
    // Clearing also empties the indicator and stops the loading, although the car has not moved.
    EXPECT_EQ(indicator->fillAmount, 0.f);
    EXPECT_FALSE(zone->StartLoading());
    // Taken back by hand with the car still inside, so a second clear would show in the check
    // below.
    GamePlayControl::levelClear = false;
    eng.runSeconds(2.0);  // staying on sets nothing more
    EXPECT_FALSE(GamePlayControl::levelClear);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, FinalZoneFill, ::testing::Values(30, 60, 120));

TEST_F(Zone, LeavingAtNinetyPercentEmptiesAndReentryStartsOver) {
    enter();
    while (indicator->fillAmount < 0.9f) eng.runFrame();
    // Leaves just before the fill completes, where a zone that kept its progress would clear
    // almost at once on the next entry.
    car.teleport(outside);
    eng.runFrames(2);
    EXPECT_EQ(indicator->fillAmount, 0.f);
    EXPECT_FALSE(zone->StartLoading());
    EXPECT_TRUE(log.contains("Im Here"));
    enter();
    // The fill starts again from the bottom; a kept value would still be about 0.9.
    EXPECT_LT(indicator->fillAmount, 0.1f);
    EXPECT_FALSE(GamePlayControl::levelClear);
}

TEST_F(Zone, OthersNeitherFillNorReset) {
    auto enemy = testsupport::makeVehicle(eng, Vec3(0, 0, 40), "Enemy", "Truck");
    // Hull and wheels get the tag too, so that no part of the truck can pass for the player's.
    enemy.hull->setTag("Enemy");
    enemy.wheels->setTag("Enemy");
    enemy.teleport(Vec3(0.f));
    eng.runFrames(3);
    EXPECT_FALSE(zone->StartLoading());
    // The logged name shows that the contact did happen, so the missing fill is a refusal and not
    // a missed trigger.
    EXPECT_TRUE(log.contains("Hull"));
}

TEST_F(Zone, IntermediateZoneBlacksOutAdvancesTheCourseAndBecomesFinal) {
    SceneObject* courseObj = eng.createObject("Course");
    auto* course = courseObj->addComponent<CheckPoints>();
    course->checkPoints = {eng.createObject("G0"), eng.createObject("G1")};
    SceneObject* patient = eng.createObject("Patient");
    SceneObject* sitting = eng.createObject("Sitting");
    sitting->setActive(false);
    zone->oneWay = false;
    zone->checkPointObject = courseObj;
    zone->ambulanceMission = zone->rescueMission = true;
    zone->pickUpPatient = patient;
    zone->sittingBackObject = sitting;
    enter();
    // The fill takes about 1.1 s, so at 1.2 s the blackout has begun but its wait is still running
    // and the course has not moved.
    eng.runSeconds(1.2);
    EXPECT_TRUE(blackout->getBool("Start"));
    EXPECT_FALSE(blackout->getBool("BlackStop"));
    EXPECT_EQ(course->Counter(), 0);
    // About 3.2 s after the fill began the wait is over, and the course, the patient objects and
    // the zone have all changed.
    eng.runSeconds(2.0);
    EXPECT_TRUE(blackout->getBool("BlackStop"));
    EXPECT_EQ(course->Counter(), 1);
    EXPECT_FALSE(zone->object()->activeSelf());
    EXPECT_TRUE(zone->oneWay);
    EXPECT_FALSE(patient->activeSelf());
    EXPECT_TRUE(sitting->activeSelf());
    EXPECT_FALSE(GamePlayControl::levelClear);
    // Switched on again with the car still inside, it is a final zone now.
    zone->object()->setActive(true);
    eng.runSeconds(1.5);
    EXPECT_TRUE(GamePlayControl::levelClear);
    // The second pass ends the level and leaves the course where it was.
    EXPECT_EQ(course->Counter(), 1);
}

TEST_F(Zone, IntermediateZoneWithoutACourseLogsOneErrorAtTheBlackout) {
    zone->oneWay = false;
    enter();
    eng.runSeconds(3.5);
    // The missing course costs one error, yet the zone still switches itself off and becomes
    // final.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.containsError("LevelClear Zone: no checkpoint course to advance"));
    EXPECT_FALSE(zone->object()->activeSelf());
    EXPECT_TRUE(zone->oneWay);
}

TEST_F(Zone, FrozenGameHoldsTheFillAndTheBlackout) {
    zone->oneWay = false;
    enter();
    eng.runSeconds(1.2);
    ASSERT_TRUE(blackout->getBool("Start"));
    // Almost frozen rather than zero: 300 frames of 1/60 s add only about 5e-7 s of game time, so
    // a wait counted in game time cannot end.
    eng.time().setTimeScale(1e-7f);
    eng.runFrames(300);
    EXPECT_TRUE(zone->object()->activeSelf());
}

}  // namespace
