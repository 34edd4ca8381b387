/*
 * Checks that panels built by MissionUi::PanelFromData, and the blackout animator filled by
 * AnimatorFromData, step through the states of the panels file and report its bad pieces as log
 * lines. A test builds a panel on the canvas, flips it with setIsOpen, runs engine frames, then
 * reads the Animator for the state and the PanelGroup for whether input is taken.
 */
#include "game/scenes/MissionUi.h"

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/PanelGroup.h"
#include "game/frontend/Menu1.h"
#include "support/ScratchFolder.h"

namespace {

class MissionUiTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::LogCapture log;
    engine::SceneObject* canvas = eng.createObject("Canvas");

    // The panel must carry an Animator, since the lookup is used unchecked.
    static const std::string& State(Menu1* panel) {
        return panel->getComponent<engine::Animator>()->currentStateName();
    }
    static bool TakesInput(Menu1* panel) {
        return panel->getComponent<engine::PanelGroup>()->interactable;
    }
};

}  // namespace

TEST_F(MissionUiTest, ShippedPanelsOpenThroughTheirStatesAndTakeInputOnlyWhenOpen) {
    Menu1* inPlay = MissionUi::PanelFromData(canvas, "InPlayPanel");
    // The third argument starts the panel open: after two frames PausePanel stands in "Open",
    // while InPlayPanel, built without it, stands in "Hidden".
    Menu1* pause = MissionUi::PanelFromData(canvas, "PausePanel", true);
    eng.runFrames(2);
    EXPECT_EQ(State(inPlay), "Hidden");
    EXPECT_EQ(State(pause), "Open");
    EXPECT_TRUE(TakesInput(pause));

    inPlay->setIsOpen(true);
    pause->setIsOpen(false);
    eng.runFrames(2);
    EXPECT_EQ(State(inPlay), "Opening");
    EXPECT_FALSE(TakesInput(inPlay)) << "presses wait for the opening to end";
    EXPECT_EQ(State(pause), "Hidden") << "the pause panel closes in no time";
    // Opening and closing take less than 0.3 s, so two frames catch the half-way state and a
    // further 0.3 s lands in the final one.
    eng.runSeconds(0.3);
    EXPECT_EQ(State(inPlay), "Open");
    EXPECT_TRUE(TakesInput(inPlay));
    inPlay->setIsOpen(false);
    eng.runFrames(2);
    EXPECT_EQ(State(inPlay), "Closing");
    eng.runSeconds(0.3);
    EXPECT_EQ(State(inPlay), "Hidden");
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(MissionUiTest, TheBlackoutShowsFromItsStartUntilItsStop) {
    auto* anim = canvas->createChild("BlackImage")->addComponent<engine::Animator>();
    ASSERT_TRUE(MissionUi::AnimatorFromData(*anim, "BlackImage"));
    eng.runFrames(2);
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    // "Start" leads to "Black" and "BlackStop" back to "Hidden". "Start" is not reset here, so the
    // wait of one second shows that it does not set off a second blackout.
    anim->setBool("Start", true);
    eng.runFrame();
    EXPECT_EQ(anim->currentStateName(), "Black");
    anim->setBool("BlackStop", true);
    eng.runFrame();
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    eng.runSeconds(1.0);
    EXPECT_EQ(anim->currentStateName(), "Hidden") << "a finished blackout stays off";
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(MissionUiTest, EachBadPieceOfThePanelsFileIsOneLineAndEveryPanelStillOpens) {
    testsupport::ScratchFolder scratch{"mission-ui"};
    const std::string path = (scratch.path / "panels.json").string();
    std::ofstream(path) << R"({
        "panels": {"Numbered": 3, "Unknown": "Nope"},
        "animators": {"Menu1": {
            "states": [{"name": "Closed"}, {"name": "Closed"}],
            "transitions": [{"from": "Closed", "to": "Open"}],
            "loop": true}}})";
    struct Case {
        const char* panel;
        std::vector<std::string> lines;
    };
    const std::string at = path + ": panel '";
    // "Plain" is not listed under "panels" and gets the animator "Menu1". Its second "Closed" is
    // dropped, the transition to "Open" has no target, and without an "Open" state the panel opens
    // at once: four lines with the unknown "loop".
    const Case cases[] = {
        {"Numbered", {at + "Numbered', field 'panels.Numbered': must name an animator"}},
        {"Unknown", {at + "Unknown', field 'animators.Nope': no such animator"}},
        {"Plain",
         {at + "Plain', field 'animators.Menu1.loop': unknown field; left out",
          at + "Plain', field 'animators.Menu1.states[1]': a second state 'Closed'; left out",
          at + "Plain', field 'animators.Menu1.transitions[0]': 'to' names no state 'Open' on "
               "layer 0; left out",
          at + "Plain', field 'states': no state \"Open\"; it opens and closes at once"}},
        {"Missing",
         {(scratch.path / "none.json").string() +
          ": the panels file cannot be read; panels open and close at once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        log.clear();
        const std::string file =
            std::string(c.panel) == "Missing" ? (scratch.path / "none.json").string() : path;
        Menu1* panel = MissionUi::PanelFromData(canvas, c.panel, false, file);
        // The count is compared as well as the texts, so an additional line fails the case.
        EXPECT_EQ(log.errorCount(), static_cast<int>(c.lines.size()));
        for (const std::string& line : c.lines) EXPECT_TRUE(log.containsError(line)) << line;
        panel->setIsOpen(true);
        eng.runFrames(3);
        EXPECT_EQ(State(panel), "Open");
        EXPECT_TRUE(TakesInput(panel));
    }
}
