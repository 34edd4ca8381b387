/*
 * Builds Animator components from inline scene JSON and checks both the state machine that comes
 * out and the error lines logged on the way in. The fixture's helpers share one engine and one log
 * capture: load() fills the active scene, animatorOf() fetches a component from it by object name,
 * and hasError() searches the captured lines. A test therefore loads first, then looks things up,
 * and steps the engine wherever a transition has to fire. Bad input is expected to cost one error
 * line per bad piece while the good pieces beside it stay usable.
 */
#include <iterator>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"

using namespace engine;

namespace {

// gtest builds a new fixture for each test, so objects and error lines from one test don't reach
// the counts of another.
class AnimatorDataTest : public ::testing::Test {
protected:
    Engine eng;
    // Members are built in declaration order, so this comes after the engine and goes before it.
    // The tests compare errorCount() with exact totals, so one stray error line is enough to fail
    // them.
    LogCapture log;
    // The text comes from the string; "anim.json" serves as the file name that starts the error
    // lines, and hasError() builds its prefix from the same name.
    SceneFileResult load(const std::string& text) {
        return SceneFile::loadFromString(text, "anim.json", eng.scenes().activeScene());
    }
    // Gives null both for an unknown object and for an object without an Animator, so callers
    // assert the result before using it.
    Animator* animatorOf(const std::string& name) {
        SceneObject* o = SceneFile::find(eng.scenes().activeScene(), name);
        return o ? o->getComponent<Animator>() : nullptr;
    }
    // Prefix and problem must sit in the same error line. The prefix includes the quote and colon
    // after the field, so "Animator.states" doesn't match a line about "Animator.states[1]". The
    // problem may be just a fragment of the message.
    bool hasError(const std::string& object, const std::string& field, const std::string& problem) {
        const std::string where = "anim.json: object '" + object + "', field '" + field + "': ";
        for (const LogLine& l : log.lines())
            if (l.level == LogLevel::Error && l.text.find(where) != std::string::npos &&
                l.text.find(problem) != std::string::npos)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(AnimatorDataTest, StatesTransitionsAndParametersFromDataRunTheMachine) {
    // The two layers run separately: Closed, Opening and Open on layer 0, Still and Moving on
    // layer 1. The transition to Closed has no "from", which makes it apply from any state, and
    // the condition without a "mode" waits for isOpen to be true.
    SceneFileResult r = load(R"({"objects": [{"name": "Panel", "components": [{
        "type": "Animator",
        "parameters": {"isOpen": false, "speed": 0.25},
        "states": [{"name": "Closed", "length": 0}, {"name": "Opening", "length": 0.25},
                   {"name": "Open", "length": 0},
                   {"name": "Still", "layer": 1}, {"name": "Moving", "layer": 1}],
        "transitions": [
            {"from": "Closed", "to": "Opening",
             "conditions": [{"parameter": "isOpen", "mode": "IsTrue"}]},
            {"from": "Opening", "to": "Open", "exitTime": true, "duration": 0.1,
             "conditions": [{"parameter": "isOpen"}]},
            {"to": "Closed", "conditions": [{"parameter": "isOpen", "mode": "IsFalse"}]},
            {"from": "Still", "to": "Moving", "layer": 1,
             "conditions": [{"parameter": "speed", "mode": "Greater", "threshold": 0.5}]}]
    }]}]})");
    ASSERT_EQ(r.errors, 0);
    Animator* a = animatorOf("Panel");
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->getBool("isOpen"));
    EXPECT_FLOAT_EQ(a->getFloat("speed"), 0.25f);
    // Nothing may fire yet: isOpen is false, and speed is 0.25, below the threshold of 0.5. Each
    // layer stays in the state listed first for it.
    eng.runFrames(2);
    EXPECT_EQ(a->currentStateName(), "Closed");
    EXPECT_EQ(a->currentStateName(1), "Still");

    a->setBool("isOpen", true);
    eng.runFrame();
    EXPECT_EQ(a->currentStateName(), "Opening");
    // Opening lasts 0.25 s and its way out has "exitTime", so after 0.2 s it must still be there
    // although isOpen is already true.
    eng.runSeconds(0.2);
    EXPECT_EQ(a->currentStateName(), "Opening") << "waits for the state's length";
    // About 0.3 s in, the exit at 0.25 s has passed but its 0.1 s blend is only about half done.
    // The current state is already the target, Open, while inTransition() still holds.
    eng.runSeconds(0.1);
    EXPECT_EQ(a->currentStateName(), "Open");
    EXPECT_TRUE(a->inTransition());
    a->setBool("isOpen", false);  // from any state
    eng.runSeconds(0.2);
    EXPECT_EQ(a->currentStateName(), "Closed");

    // 0.75 is above the threshold of 0.5, so layer 1 moves on the next frame.
    a->setFloat("speed", 0.75f);
    eng.runFrame();
    EXPECT_EQ(a->currentStateName(1), "Moving");
}

TEST_F(AnimatorDataTest, EachBadPieceIsOneErrorLineNamingFileObjectAndFieldAndIsLeftOut) {
    // Dup holds bad states, Links bad references and values inside transitions, and Shapes whole
    // sections of the wrong JSON type. In Links, transitions 0 to 7 are bad and 8 and 9 are good.
    SceneFileResult r = load(R"({"objects": [
        {"name": "Dup", "components": [{"type": "Animator",
            "states": [{"name": "A"}, {"name": "A", "length": 3}, {"name": "B", "length": -1},
                       {"length": 2}, {"name": "C", "layer": 99}, {"name": "D", "loops": true},
                       "E"]}]},
        {"name": "Links", "components": [{"type": "Animator",
            "parameters": {"go": true, "mode": "fast", "n": 1},
            "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [
                {"from": "A", "to": "Nowhere"},
                {"from": "Elsewhere", "to": "B"},
                {"from": "A", "to": "B", "duration": -0.5},
                {"from": "A", "to": "B", "conditions": [{"parameter": "go", "mode": "Maybe"}]},
                {"from": "A", "to": "B", "conditions": [{"mode": "IsTrue"}]},
                {"from": "A"},
                {"from": "A", "to": "B", "layer": 2},
                {"from": "A", "to": "B", "exitTime": 1},
                {"from": "A", "to": "B", "conditions": [{"parameter": "n", "mode": "Greater",
                                                         "threshold": 5}]},
                {"from": "A", "to": "B", "conditions": [{"parameter": "go"}], "duration": 0}]}]},
        {"name": "Shapes", "components": [{"type": "Animator", "states": {"name": "A"},
            "transitions": "A to B", "parameters": [true]}]}
    ]})");
    // One expected error line: the object, the field path with its index in the JSON list, and a
    // fragment of the message.
    struct Line {
        const char* object;
        const char* field;
        const char* problem;
    };
    const Line expected[] = {
        {"Dup", "Animator.states[1]", "a second state 'A'"},
        {"Dup", "Animator.states[2]", "'length' must be from 0"},
        {"Dup", "Animator.states[3]", "a state needs a name"},
        {"Dup", "Animator.states[4]", "'layer' must be from 0 to 15"},
        {"Dup", "Animator.states[5]", "unknown key 'loops'"},
        {"Dup", "Animator.states[6]", "a state must be an object"},
        {"Links", "Animator.parameters.mode", "a boolean or a number"},
        {"Links", "Animator.transitions[0]", "'to' names no state 'Nowhere' on layer 0"},
        {"Links", "Animator.transitions[1]", "'from' names no state 'Elsewhere'"},
        {"Links", "Animator.transitions[2]", "'duration' must be from 0"},
        {"Links", "Animator.transitions[3]", "condition [0]: 'mode' must be IsTrue"},
        {"Links", "Animator.transitions[4]", "condition [0]: a condition needs a parameter"},
        {"Links", "Animator.transitions[5]", "'to' must name a state"},
        {"Links", "Animator.transitions[6]", "'from' names no state 'A' on layer 2"},
        {"Links", "Animator.transitions[7]", "'exitTime' must be a boolean"},
        {"Shapes", "Animator.states", "must be a list of states"},
        {"Shapes", "Animator.transitions", "must be a list of transitions"},
        {"Shapes", "Animator.parameters", "must map parameter names"},
    };
    for (const Line& l : expected)
        EXPECT_TRUE(hasError(l.object, l.field, l.problem)) << l.field << ": " << l.problem;
    // Every row above names a different object and field, so the rows match 18 separate lines. A
    // total of 18 then means that no piece was reported twice and no good piece was reported at
    // all.
    EXPECT_EQ(r.errors, static_cast<int>(std::size(expected)));
    EXPECT_EQ(log.errorCount(), static_cast<int>(std::size(expected)));

    // The good pieces stay: the first A keeps its length, the good states are there.
    Animator* dup = animatorOf("Dup");
    ASSERT_NE(dup, nullptr);
    EXPECT_TRUE(dup->hasState("A"));
    // A state with a bad length, layer or key is dropped whole, not kept with a default in place
    // of the bad value.
    EXPECT_FALSE(dup->hasState("B"));
    EXPECT_FALSE(dup->hasState("C"));
    EXPECT_FALSE(dup->hasState("D"));

    // Only the two good transitions are in: the one on "n" waits, the last one fires. A
    // left-out bad one would have fired at once (its condition gone) or at a wrong time.
    Animator* links = animatorOf("Links");
    ASSERT_NE(links, nullptr);
    // The data sets go to true, so it must be cleared before the first frame, or the last
    // transition would fire at once.
    links->setBool("go", false);
    eng.runSeconds(2.0);
    EXPECT_EQ(links->currentStateName(), "A");
    links->setBool("go", true);
    eng.runFrame();
    EXPECT_EQ(links->currentStateName(), "B");
    // The bad parameter "mode" doesn't take its neighbour with it: n keeps the 1 from the data,
    // which is also why the transition asking for more than 5 never fires.
    EXPECT_FLOAT_EQ(links->getFloat("n"), 1.f);
}

// Unlike a bad length, a bad opacity costs only the value: the state itself is kept.
TEST_F(AnimatorDataTest, AStateOpacityOutOfRangeOrNotANumberIsOneLineAndTheStateStaysOpaque) {
    SceneFileResult r = load(R"({"objects": [{"name": "Panel", "components": [{
        "type": "Animator", "unscaledTime": true,
        "states": [{"name": "Hidden", "opacity": 0}, {"name": "Half", "opacity": 0.5},
                   {"name": "Over", "opacity": 1.5}, {"name": "Under", "opacity": -0.1},
                   {"name": "Word", "opacity": "half"}, {"name": "Null", "opacity": null}]
    }]}]})");
    // Numbers outside 0 to 1 get the range message; a text and a null both get the type message.
    const char* expected[][2] = {{"Animator.states[2]", "'opacity' must be from 0 to 1"},
                                 {"Animator.states[3]", "'opacity' must be from 0 to 1"},
                                 {"Animator.states[4]", "'opacity' must be a number"},
                                 {"Animator.states[5]", "'opacity' must be a number"}};
    for (const auto& [field, problem] : expected)
        EXPECT_TRUE(hasError("Panel", field, problem)) << field;
    EXPECT_EQ(r.errors, static_cast<int>(std::size(expected)));
    EXPECT_EQ(log.errorCount(), static_cast<int>(std::size(expected)));

    Animator* a = animatorOf("Panel");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->unscaledTime);
    // Bad values fall back to 1 and are not clamped to the nearest limit: -0.1 would clamp to 0,
    // yet Under is expected at 1.
    const std::pair<const char*, float> opacities[] = {{"Hidden", 0.f}, {"Half", 0.5f},
                                                       {"Over", 1.f},   {"Under", 1.f},
                                                       {"Word", 1.f},   {"Null", 1.f}};
    for (const auto& [state, opacity] : opacities) {
        ASSERT_TRUE(a->hasState(state)) << state << " is kept";
        // No frame runs between play() and the read, so the new state's opacity has to show
        // immediately. The exact comparison works because 0, 0.5 and 1 have exact float values.
        a->play(state);
        EXPECT_EQ(a->opacity(), opacity) << state;
    }
}
