/*
 * Checks script lines that turn the mouse wheel or expect an object to be active, moved or turned.
 * The scripts run in a small room with an object that stays still, one that the wheel moves and
 * time turns, and an inactive one. RunScript parses a script, plays it in a fresh engine and
 * returns the failure text, so the tests compare plain strings. An empty string stands for a pass.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Log.h"
#include "game/tools/ScenarioRunner.h"

namespace {

// Drifts along +X while the wheel turns, and turns about Y all the time.
class Drifter : public engine::Behaviour {
public:
    void onUpdate() override {
        const float wheel = engine::input().axis("Mouse ScrollWheel");
        object()->setPosition(object()->position() + engine::Vec3(wheel, 0.f, 0.f));
        object()->rotate(engine::Vec3(0.f, 30.f * engine::time().deltaTime(), 0.f));
    }
};

void BuildRoom(engine::Scene& scene) {
    scene.createObject("Still Camera");
    scene.createObject("Drifter")->addComponent<Drifter>();
    scene.createObject("Asleep")->setActive(false);
}

// A parse error comes back with the prefix "malformed: " before any engine exists, which tells bad
// syntax from a failed step. The position is copied out because the engine dies on return.
std::string RunScript(const std::string& script, engine::Vec3* drifterAt = nullptr) {
    ScenarioScript parsed = ScenarioRunner::Parse(script);
    if (parsed.error) return "malformed: " + parsed.error->message;
    engine::LogCapture capture;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    eng.scenes().setBuild({{"Room", BuildRoom, 1}});
    eng.scenes().openNow("Room");
    eng.runFrame();
    auto failure = runner.Run(parsed.steps);
    if (drifterAt) *drifterAt = runner.FindPath("Drifter")->position();
    return failure ? failure->message : "";
}

TEST(ScenarioCameraCommandsTest, PathsWithBlanksAndTheChangeThatPasses) {
    ScenarioScript parsed = ScenarioRunner::Parse("expect moved 0.5 0.25 Still Camera\n");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.steps.size(), 1u);
    EXPECT_EQ(parsed.steps[0].target, "Still Camera");
    EXPECT_EQ(parsed.steps[0].seconds, 0.5);

    EXPECT_EQ(RunScript("expect active Still Camera yes\nexpect turned 1 25 Drifter\n"), "");
    // A wheel step is one frame of the wheel: the drifter moves once, then the wheel rests.
    engine::Vec3 at{0.f};
    EXPECT_EQ(RunScript("wheel 0.5\nframes 30\n", &at), "");
    EXPECT_EQ(at.x, 0.5f);
    // The wheel step uses up the frame in which the drifter moves 0.5, so the measured second
    // starts after it and sees 0.
    EXPECT_EQ(RunScript("wheel 0.5\nexpect moved 1 0.1 Drifter\n"),
              "'Drifter' moved 0.000000 in 1.000000 s, expected at least 0.100000");
}

TEST(ScenarioCameraCommandsTest, FailuresSayWhatWasSeen) {
    EXPECT_EQ(RunScript("expect active Asleep yes\n"), "'Asleep' is inactive");
    EXPECT_EQ(RunScript("expect active Nobody Here yes\n"),
              "no object at 'Nobody Here': no root object 'Nobody Here' in the open scenes "
              "(roots: 'Still Camera', 'Drifter', 'Asleep')");
    EXPECT_EQ(RunScript("expect moved 1 0.01 Still Camera\n"),
              "'Still Camera' moved 0.000000 in 1.000000 s, expected at least 0.010000");
    const std::string turned = RunScript("expect turned 1 45 Drifter\n");
    // Calling rfind with position 0 is a starts-with check; the summed turn ends just short of 30
    // degrees, so only the leading digits are compared.
    EXPECT_EQ(turned.rfind("'Drifter' turned 29.99", 0), 0u) << turned;  // 30 degrees a second
    EXPECT_NE(turned.find("degrees in 1.000000 s, expected at least 45.000000"), std::string::npos);
    for (const char* bad : {"expect moved 1 Still", "expect moved x 1 Still", "expect moved 1 -1 A",
                            "expect turned 1 1", "wheel", "wheel 1000", "expect active"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RunScript(std::string(bad) + "\n").rfind("malformed: ", 0), 0u);
    }
}

}  // namespace
