/*
 * Drives the garage vehicles through the engine's own frame loop and checks acceleration, braking,
 * steering, suspension, stability and sound against ranges. Most tests follow one path: lay the
 * ground, spawn a car, set the throttle and steering axes, then step frames until a speed or a
 * time is reached. The ground has to exist before the car, because spawning already runs 1.5
 * seconds for it to settle. The steering limit is the exception, being checked on a bare
 * controller without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "DrivingFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

// Returns simulated seconds, not wall-clock time. The condition is tested before each frame, so
// one that already holds returns 0 without stepping. If it is never met the result is at least the
// given limit, which lets callers detect a timeout by comparing the time.
float RunUntil(testsupport::DrivingWorld& w, float seconds, const std::function<bool()>& done) {
    float t = 0.f;
    while (t < seconds && !done()) {
        w.eng.runFrame();
        t += w.eng.settings().frameTime;
    }
    return t;
}

// One row of the table: the index into the garage templates, the start of the spawned object's
// name, and the longest time allowed to reach 60.
struct Acceleration {
    int vehicle;
    const char* name;
    float secondsTo60;
};

class GarageVehicleAcceleration : public ::testing::TestWithParam<Acceleration> {};

TEST_P(GarageVehicleAcceleration, ReachesSixtyFromAStandstillInItsTime) {
    const Acceleration& a = GetParam();
    testsupport::DrivingWorld w;
    w.flatGround();
    w.spawn(a.vehicle);
    // rfind() from position 0 can only match at the start, so this is a prefix test. It stops the
    // case if the garage order changes, before a time is held against the wrong vehicle.
    ASSERT_EQ(w.car->name().rfind(a.name, 0), 0u) << w.car->name();
    const Vec3 start = w.car->position();
    w.drive(1.f);
    // The 20 s cap is above the largest limit in the table, 9.5 s, so a car that never gets there
    // fails the next check. For the sports car the accepted range is 1.8 to 3.6 s.
    const float t = RunUntil(w, 20.f, [&] { return w.speed() >= 60.f; });
    EXPECT_LE(t, a.secondsTo60);
    // Fast cars are not instant either: at least half the stated time.
    EXPECT_GE(t, a.secondsTo60 * 0.5f);
    // Straight ahead: no pull to one side, and on its wheels.
    EXPECT_NEAR(w.car->position().x, start.x, 0.2f);
    // The y part of the up vector is the cosine of the tilt; 0.99 allows about 8 degrees.
    EXPECT_GT(w.car->up().y, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(Table, GarageVehicleAcceleration,
                         ::testing::Values(Acceleration{0, "Hatchback", 6.f},
                                           Acceleration{1, "Sedan", 5.5f},
                                           Acceleration{2, "Pickup", 6.5f},
                                           Acceleration{3, "Sports", 3.6f},
                                           Acceleration{4, "Truck", 9.5f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CarController, TopSpeedsDifferByVehicle) {
    std::vector<float> top;
    // Sports and Truck in the table above; the order matters, as top[0] and top[1] are compared
    // below.
    for (int v : {3, 4}) {
        testsupport::DrivingWorld w;
        w.flatGround();
        w.spawn(v);
        w.drive(1.f);
        w.eng.runSeconds(14.0);
        top.push_back(w.speed());
        EXPECT_LE(w.speed(), w.controller->topSpeed + 1.f);
    }
    // The sports car leaves the truck behind.
    EXPECT_GT(top[0], top[1] * 1.6f);
}

TEST(CarController, BrakesFromEightyWithinFiftyMetres) {
    testsupport::DrivingWorld w;
    w.flatGround();
    w.spawn(0);
    w.drive(1.f);
    RunUntil(w, 20.f, [&] { return w.speed() >= 80.f; });
    const Vec3 from = w.car->position();
    w.drive(-1.f);
    const float t = RunUntil(w, 20.f, [&] { return w.speed() < 0.5f; });
    EXPECT_LT(t, 6.f);
    const float distance = glm::length(w.car->position() - from);
    EXPECT_LT(distance, 50.f);
    EXPECT_GT(distance, 20.f);
    // Held down at a standstill the same input backs the car up, slowly.
    w.eng.runSeconds(3.0);
    // Forward speed is signed, so backing up reads as negative and the reverse limit becomes a
    // lower bound.
    EXPECT_LT(w.controller->forwardSpeed(), -5.f);
    EXPECT_GE(w.controller->forwardSpeed(), -w.controller->reverseSpeed - 1.f);
}

TEST(CarController, TurnsInACircleAtFullLock) {
    testsupport::DrivingWorld w;
    w.flatGround();
    w.spawn(0);
    w.drive(0.3f, 1.f);
    w.eng.runSeconds(3.0);
    EXPECT_GT(w.controller->steerAngle(), 25.f);
    float minX = 1e9f, maxX = -1e9f;
    w.eng.runSeconds(0.0);
    // The spread in x equals the circle's diameter only if these frames cover a whole turn. The 3
    // s before them let the steering reach its lock and the car settle into the circle.
    for (int i = 0; i < 600; ++i) {
        w.eng.runFrame();
        minX = std::min(minX, w.car->position().x);
        maxX = std::max(maxX, w.car->position().x);
    }
    // Full lock to the right turns clockwise seen from above (+X first).
    const float diameter = maxX - minX;
    EXPECT_GT(diameter, 6.f);
    EXPECT_LT(diameter, 13.f);
}

// The limit falls in a straight line from the full lock at rest to the high-speed angle at top
// speed: at 100 of 200 it is 30 - 24 * 0.5 = 18. The sign of the speed does not matter, and past
// top speed the limit stays at 6.
TEST(CarController, SteeringLimitFallsWithSpeed) {
    platform::CarController car;
    car.maxSteerAngle = 30.f;
    car.highSpeedSteerAngle = 6.f;
    car.topSpeed = 200.f;
    EXPECT_FLOAT_EQ(car.steerLimit(0.f), 30.f);
    EXPECT_FLOAT_EQ(car.steerLimit(100.f), 18.f);
    EXPECT_FLOAT_EQ(car.steerLimit(-100.f), 18.f);
    EXPECT_FLOAT_EQ(car.steerLimit(400.f), 6.f);
}

TEST(CarController, StandsStillAtRest) {
    testsupport::DrivingWorld w;
    w.flatGround();
    w.spawn(1);
    // Taken after spawn() has let the suspension settle, so movement from here on is creep and not
    // the landing.
    const Vec3 before = w.car->position();
    const Quat turn = w.car->rotation();
    w.eng.runSeconds(10.0);
    EXPECT_LT(glm::length(w.car->position() - before), 0.01f);
    EXPECT_LT(math::angle(turn, w.car->rotation()), 0.1f);
    EXPECT_LT(w.speed(), 0.05f);
}

TEST(CarController, DisabledCarRollsToAStop) {
    testsupport::DrivingWorld w;
    w.flatGround();
    w.spawn(0);
    w.drive(1.f);
    RunUntil(w, 20.f, [&] { return w.speed() >= 50.f; });
    // The throttle axis stays at 1, so the loss of speed shows that a disabled controller no
    // longer acts on it.
    w.controller->setEnabled(false);
    w.eng.runSeconds(1.0);
    // Still coasting with the throttle held: no drive, no hard brake.
    EXPECT_GT(w.speed(), 35.f);
    EXPECT_LT(w.speed(), 50.f);
    const float t = RunUntil(w, 30.f, [&] { return w.speed() < 0.5f; });
    EXPECT_LT(t, 30.f);
    EXPECT_GT(w.car->up().y, 0.99f);
}

TEST(CarController, DrawnWheelsSteerSpinAndRideTheSuspension) {
    testsupport::DrivingWorld w;
    w.flatGround();
    w.spawn(0);
    SceneObject* front = w.car->find("WheelFL");
    SceneObject* rear = w.car->find("WheelRL");
    ASSERT_TRUE(front && rear);
    const auto& wheel = w.controller->wheels[0];
    // Resting on the ground: the suspension is compressed a little from its full length.
    const float droop = wheel.connection.y - w.controller->wheelSetup.restLength;
    // The droop value is the wheel's height with the suspension fully extended. The ground must
    // push the wheel above that, but not as far as its mounting point.
    EXPECT_GT(front->localPosition().y, droop + 0.02f);
    EXPECT_LT(front->localPosition().y, wheel.connection.y);
    w.drive(0.5f, 1.f);
    w.eng.runSeconds(1.0);
    // Steered to the right: the front wheel's yaw matches the controller's angle.
    const Vec3 axle = front->localRotation() * Vec3(1.f, 0.f, 0.f);
    // The wheel spins about its own x axis, so that axis shows the steering alone. A right turn of
    // 30 degrees takes it to (0.87, 0, -0.5), and atan2(0.5, 0.87) gives 30 back.
    const float yaw = std::atan2(-axle.z, axle.x) * math::kRad2Deg;
    EXPECT_NEAR(yaw, w.controller->steerAngle(), 0.5f);
    EXPECT_GT(w.controller->steerAngle(), 10.f);
    const Vec3 rearAxle = rear->localRotation() * Vec3(1.f, 0.f, 0.f);
    EXPECT_NEAR(rearAxle.z, 0.f, 1e-4f);
    // Rolling forward spins the wheels.
    const Quat spun = rear->localRotation();
    // Kept short because a whole turn of the wheel would bring back the same rotation and read as
    // no spin.
    w.eng.runFrames(3);
    EXPECT_GT(math::angle(spun, rear->localRotation()), 1.f);
}

TEST(CarController, RollsOverOnASteepSideSlopeButNotOnAGentleOne) {
    struct Case {
        float degrees;
        bool rolls;
    };
    for (Case c : {Case{25.f, false}, Case{55.f, true}}) {
        SCOPED_TRACE(c.degrees);
        testsupport::DrivingWorld w;
        // A height field rising along +X; the car stands across it, nose along +Z.
        const int n = 81;
        const float rise = std::tan(c.degrees * math::kDeg2Rad);
        std::vector<float> heights(static_cast<std::size_t>(n * n));
        for (int r = 0; r < n; ++r)
            for (int col = 0; col < n; ++col)
                heights[static_cast<std::size_t>(r * n + col)] = static_cast<float>(col) * rise;
        SceneObject* terrain = w.eng.createObject("Terrain");
        terrain->setTag("Terrain");
        terrain->setPosition({-40.f, 0.f, -40.f});
        terrain->addComponent<HeightFieldCollider>(n, n, heights);
        // With the terrain's corner at -40, column 40 lies under x = 0, where the ground is 40 *
        // rise high: about 57.1 at 55 degrees. The extra 0.6 starts the car just above the
        // surface.
        w.spawn(0, {0.f, 40.f * rise + 0.6f, 0.f});
        w.eng.runSeconds(1.0);
        // A car standing on the slope has an up.y equal to the slope's cosine: 0.91 at 25 degrees,
        // 0.57 at 55. Below 0.3 it leans more than 72 degrees, so it has tipped over and is not
        // merely following the ground.
        if (c.rolls)
            EXPECT_LT(w.car->up().y, 0.3f);
        else
            EXPECT_GT(w.car->up().y, 0.85f);
    }
}

TEST(CarController, BadHandlingValueLogsOnceAndUsesTheDefault) {
    LogCapture log;
    testsupport::DrivingWorld w;
    w.flatGround();
    auto templates = GarageVehicleTemplates();
    // Builds a sound hatchback first and then spoils one value, before any frame has run. The
    // lambda refers to the local templates, which must outlive the instantiate() call.
    ObjectTemplate broken{"Broken", [&](SceneObject& root) {
                              templates[0].build(root);
                              root.getComponent<platform::CarController>()->topSpeed = -5.f;
                          }};
    SceneObject* car = w.eng.instantiate(broken, {0.f, 0.5f, 0.f}, math::identity());
    w.eng.runFrames(3);
    // Three frames run but one error is expected, so the check must not report again on later
    // frames.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(
        log.containsError("CarController on Broken: topSpeed = -5 is outside 1 to 500; using 160"))
        << log.lines().back().text;
    EXPECT_EQ(car->getComponent<platform::CarController>()->topSpeed,
              platform::CarController().topSpeed);
}

TEST(CarController, BodyRemovedUnderTheCarIsNeverTouched) {
    testsupport::DrivingWorld w;
    w.flatGround();
    w.spawn(0);
    auto* body = w.car->getComponent<RigidBody>();
    body->setEnabled(false);
    w.eng.runSeconds(0.5);
    // The controller gives up its vehicle while the body is disabled and builds one again once the
    // body is back, with no call from the test.
    EXPECT_FALSE(w.controller->hasVehicle());
    body->setEnabled(true);
    w.eng.runSeconds(0.5);
    EXPECT_TRUE(w.controller->hasVehicle());
}

}  // namespace

namespace {

TEST(CarControllerSound, EngineNoteRisesWithSpeedAndAWallHitThuds) {
    testsupport::DrivingWorld w;
    w.flatGround();
    SceneObject* wall = w.eng.createObject("Wall");
    wall->setPosition({0.f, 0.f, 40.f});
    wall->addComponent<BoxCollider>(Vec3(30.f, 4.f, 1.f));
    w.spawn(0);
    auto* note = w.controller->engineSound.get();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isPlaying());
    EXPECT_EQ(note->clip->name, "engine");
    const float idle = note->pitch;
    EXPECT_NEAR(idle, 0.6f, 0.01f);
    w.drive(1.f);
    RunUntil(w, 10.f, [&] { return w.speed() >= 50.f; });
    EXPECT_GT(note->pitch, idle + 0.4f);
    auto* body = w.car->getComponent<AudioSource>();
    // Remembering the count leaves out sounds played before the impact. The throttle is still
    // held, so the car runs on into the wall by itself.
    const std::size_t before = body->playHistory().size();
    RunUntil(w, 10.f, [&] { return body->playHistory().size() > before; });
    ASSERT_GT(body->playHistory().size(), before);
    EXPECT_EQ(body->playHistory().back()->name, "crash");
}

}  // namespace
