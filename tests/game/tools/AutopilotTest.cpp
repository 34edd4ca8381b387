/*
 * Drives vehicles through a simulated world with the drive command and checks where they end up,
 * from parsing its words to clearing Level1. ScenarioRunner::Parse turns a script into steps, and
 * Run plays them on the Engine until they are done or one returns a failure with a message and a
 * line. The worlds are a flat ground for the fixture, a height field for the slope and the garage
 * build for the level. VehicleSettings and the GamePlayControl flags are shared by the whole
 * process, so they are set before a drive that depends on them.
 */
#include "game/tools/Autopilot.h"

#include <gtest/gtest.h>

#include <sstream>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/CheckPoints.h"
#include "game/mission/Checkpoint.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/VehicleTemplates.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

using namespace engine;

namespace {

TEST(AutopilotParse, ReadsPointsPathsAndOptions) {
    DriveCommand d;
    // Parse hands back an optional error, so an empty result means the words were accepted and d
    // was filled.
    ASSERT_FALSE(Autopilot::Parse("to 12.5 -3", d));
    EXPECT_FALSE(d.toObject);
    EXPECT_EQ(d.point, Vec2(12.5f, -3.f));
    EXPECT_FALSE(d.stop);
    ASSERT_FALSE(Autopilot::Parse("to PlayerControl/Destination0 within 5 stop seconds 20", d));
    EXPECT_TRUE(d.toObject);
    EXPECT_EQ(d.path, "PlayerControl/Destination0");
    EXPECT_EQ(d.within, 5.f);
    EXPECT_TRUE(d.stop);
    EXPECT_EQ(d.seconds, 20.0);

    struct Case {
        const char* words;
        const char* error;
    };
    // Numbers are range checked: within takes values above 0 and up to 1000, so -2 is refused. For
    // seconds, nan has to be caught too, although a test such as "below 0 or above the limit" is
    // false for it.
    const Case cases[] = {
        {"", "expected 'to' after 'drive'"},
        {"to", "expected a point X Z or an object path after 'to'"},
        {"to 3", "expected the z coordinate after '3' but found ''"},
        {"to 3 4 within", "expected a number above 0 and up to 1000 after 'within' but found ''"},
        {"to 3 4 within -2", "expected a number above 0 and up to 1000 after 'within'"},
        {"to 3 4 seconds nan", "expected a number above 0 and up to 86400 after 'seconds'"},
        {"to 3 4 quickly", "expected 'within R', 'stop' or 'seconds S' but found 'quickly'"},
    };
    for (const Case& c : cases) {
        auto error = Autopilot::Parse(c.words, d);
        ASSERT_TRUE(error) << c.words;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test that leaves the rest of the message free.
        EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
    }
    // The runner takes the same words and reports them against the line.
    ScenarioScript script = ScenarioRunner::Parse("frames 1\ndrive to 3 4 quickly\n");
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->line, 2);
    EXPECT_FALSE(ScenarioRunner::Parse("hold space 1.5\nhold up 2").error);
    EXPECT_TRUE(ScenarioRunner::Parse("hold space").error);
    EXPECT_TRUE(ScenarioRunner::Parse("hold nokey 1").error);
}

/// A flat ground, a garage vehicle and a scenario runner over them.
class AutopilotDrive : public ::testing::Test {
protected:
    AutopilotDrive() : runner(eng, out) {
        platform::VehicleSettings::instance() = {};
        eng.scenes().setBuild({{"Drive",
                                [](Scene& scene) {
                                    SceneObject* terrain = scene.createObject("Terrain");
                                    terrain->setTag("Terrain");
                                    terrain->setPosition({0.f, -1.5f, 0.f});
                                    terrain->addComponent<BoxCollider>(Vec3(2000.f, 1.f, 2000.f));
                                },
                                1}});
        eng.scenes().openNow("Drive");
        eng.runFrame();
        // The car starts a little above the ground and gets one second to settle, so a script does
        // not begin while it is still dropping.
        car = eng.instantiate(GarageVehicleTemplates()[0], {0.f, 0.5f, 0.f}, math::identity());
        eng.runSeconds(1.0);
    }

    // Parses a script and runs it, returning an empty result on success. The fatal ASSERT macros
    // cannot be used in a function that returns a value, so a parse error is recorded and the
    // parsed steps are still run.
    std::optional<ScenarioFailure> run(const std::string& script) {
        ScenarioScript parsed = ScenarioRunner::Parse(script);
        EXPECT_FALSE(parsed.error) << script;
        return runner.Run(parsed.steps);
    }

    platform::CarController* controller() { return car->getComponent<platform::CarController>(); }

    LogCapture log;
    // The runner is built from eng and out, and members are constructed in the order of
    // declaration, so both have to stay above it.
    Engine eng;
    std::ostringstream out;
    ScenarioRunner runner;
    SceneObject* car = nullptr;
};

TEST_F(AutopilotDrive, DrivesToAPointAndParksThere) {
    auto failure = run("drive to 20 40 within 2 stop seconds 30");
    ASSERT_FALSE(failure) << failure->message;
    const Vec3 p = car->position();
    EXPECT_LT(glm::length(Vec2(p.x - 20.f, p.z - 40.f)), 2.f);
    EXPECT_LT(controller()->speed(), 0.5f);
    // Parked: it stays put once the autopilot lets go.
    eng.runSeconds(2.0);
    EXPECT_LT(glm::length(car->position() - p), 0.05f);
}

TEST_F(AutopilotDrive, OutOfTimeFailsWithTheCarsPosition) {
    // 500 m in 2 s is out of reach, so the step has to time out. No within is given, and the
    // message shows the default radius of 3.
    auto failure = run("drive to 0 500 seconds 2");
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("did not get within 3 of (0.0, 500.0) in 2 s; it is at ("),
              std::string::npos)
        << failure->message;
    EXPECT_EQ(failure->line, 1);
    // And it let go of the pedal.
    eng.runFrame();
    EXPECT_EQ(eng.input().axis("Vertical"), 0.f);
}

TEST_F(AutopilotDrive, NoCarOrNoTargetIsAFailureNotACrash) {
    // The car still exists here, so this failure can only be about the path. The second script
    // uses plain coordinates after the car is gone, so that one can only be about the car.
    auto failure = run("drive to Nowhere/Gate");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "no object at 'Nowhere/Gate'");
    eng.destroy(car);
    eng.runFrame();
    failure = run("drive to 10 10");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, "no player car to drive");
}

TEST_F(AutopilotDrive, HoldKeepsAKeyDownForItsTime) {
    struct Watch : Behaviour {
        int held = 0;
        void onUpdate() override { held += input().key(key::Space) ? 1 : 0; }
    };
    auto* watch = eng.createObject("Watch")->addComponent<Watch>();
    ASSERT_FALSE(run("hold space 0.5\nframes 5"));
    // Half a second at 60 frames a second is 30 updates, give or take one at the edges. The five
    // frames after it would push the count to about 35 if the key stayed down.
    EXPECT_NEAR(watch->held, 30, 1);
    EXPECT_FALSE(eng.input().key(key::Space));
}

// A gate course laid out here, passed only by driving: each gate accepts the car in turn.
TEST_F(AutopilotDrive, DrivesAGateCourseInOrder) {
    SceneObject* courseObject = eng.createObject("Course");
    auto* course = courseObject->addComponent<CheckPoints>();
    course->greenMaterial = makeMaterial("green", Color::green());
    course->RedMaterial = makeMaterial("red", Color::red());
    SceneObject* finish = eng.createObject("Finish");
    course->levelClear = finish;
    const Vec3 gates[] = {{-10.f, 0.f, 30.f}, {12.f, 0.f, 60.f}, {-5.f, 0.f, 95.f}};
    for (int i = 0; i < 3; ++i) {
        SceneObject* g = courseObject->createChild("G" + std::to_string(i));
        g->setPosition(gates[i]);
        g->addComponent<BoxCollider>(Vec3(6.f, 4.f, 1.f))->setTrigger(true);
        g->createChild("Mesh")->addComponent<MeshRenderer>();
        g->addComponent<Checkpoint>();
        course->checkPoints.emplace_back(g);
    }
    eng.runFrame();
    // Checked before the drive, so that finding it active at the end is the work of the gates.
    ASSERT_TRUE(finish->activeSelf() == false);
    std::vector<Vec3> path;
    struct Trace : Behaviour {
        std::vector<Vec3>* out = nullptr;
        void onLateUpdate() override { out->push_back(object()->position()); }
    };
    car->addComponent<Trace>()->out = &path;
    // The default radius of 3 could end a step short of a gate that is only 1 deep, so each step
    // asks for 1.5. The closing frames give the third gate time to register the car.
    auto failure =
        run("drive to Course/G0 within 1.5 seconds 30\n"
            "drive to Course/G1 within 1.5 seconds 30\n"
            "drive to Course/G2 within 1.5 seconds 30\n"
            "frames 5\n");
    ASSERT_FALSE(failure) << failure->message;
    EXPECT_EQ(course->Counter(), 3);
    EXPECT_TRUE(finish->activeSelf());
    // Driven, not placed: no frame moves the car more than its speed allows.
    for (std::size_t i = 1; i < path.size(); ++i)
        ASSERT_LT(glm::length(path[i] - path[i - 1]), 1.f) << "frame " << i;
}

TEST(AutopilotTerrain, DrivesUpAHeightFieldHill) {
    LogCapture log;
    platform::VehicleSettings::instance() = {};
    Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    eng.scenes().setBuild({{"Hill",
                            [](Scene& scene) {
                                // Flat for 20 m, then a 10 degree climb along +Z.
                                const int n = 101;
                                // Samples are stored row by row, with r along Z and c along X, 1 m
                                // apart. As the terrain starts at -50, row 70 lies at z = 20,
                                // where the climb begins, and 0.176 is the rise per metre of a 10
                                // degree slope.
                                std::vector<float> heights(static_cast<std::size_t>(n * n));
                                for (int r = 0; r < n; ++r)
                                    for (int c = 0; c < n; ++c)
                                        heights[static_cast<std::size_t>(r * n + c)] =
                                            std::max(0.f, static_cast<float>(r) - 70.f) * 0.176f;
                                SceneObject* terrain = scene.createObject("Terrain");
                                terrain->setTag("Terrain");
                                terrain->setPosition({-50.f, -1.f, -50.f});
                                terrain->addComponent<HeightFieldCollider>(n, n, heights);
                            },
                            1}});
    eng.scenes().openNow("Hill");
    eng.runFrame();
    SceneObject* car =
        eng.instantiate(GarageVehicleTemplates()[2], {0.f, 0.5f, 0.f}, math::identity());
    eng.runSeconds(1.0);
    const float startY = car->position().y;
    // The target at z = 45 is row 95, where the ground is (95 - 70) * 0.176 = 4.4 higher. Stopping
    // up to 2 m off changes that by about 0.35, which fits the 0.8 allowed below.
    ScenarioScript script = ScenarioRunner::Parse("drive to 8 45 within 2 stop seconds 40");
    auto failure = runner.Run(script.steps);
    ASSERT_FALSE(failure) << failure->message;
    // 25 m up the slope: about 4.4 m higher, parked on the incline without rolling back.
    EXPECT_NEAR(car->position().y - startY, 4.4f, 0.8f);
    const Vec3 parked = car->position();
    eng.runSeconds(3.0);
    EXPECT_LT(glm::length(car->position() - parked), 0.1f);
}

TEST(AutopilotLevel, ClearsLevel1ThroughRealDriving) {
    LogCapture log;
    platform::VehicleSettings::instance() = {};
    // Both flags are static and outlast a test, so a level cleared earlier could satisfy the check
    // on levelClear without any drive. That flag is put back to false at the end for the tests
    // that follow.
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    eng.scenes().setBuild(GarageBuild());
    eng.preferences().setInt("Car", 1);
    ScenarioScript script = ScenarioRunner::Parse(
        "open Level1\n"
        "frames 10\n"
        "drive to PlayerControl/Destination0 seconds 30\n"
        "drive to PlayerControl/Destination1 seconds 30\n"
        "drive to PlayerControl/Destination2 seconds 30\n"
        "frames 30\n"
        "expect log LevelClear\n");
    ASSERT_FALSE(script.error);
    auto failure = runner.Run(script.steps);
    ASSERT_FALSE(failure) << failure->message;
    EXPECT_TRUE(GamePlayControl::levelClear);
    EXPECT_FALSE(GamePlayControl::gameOver);
    EXPECT_GT(eng.preferences().getInt("levelscleared"), 0);
    GamePlayControl::levelClear = false;
}

}  // namespace
