/*
 * Checks that a panel from SceneUi::Panel fades in and out by the shipped animator, and that a
 * panels file with unusable entries costs log lines but still gives a panel that shows and hides.
 * The tests drive the panel through Enable and Disable, run engine frames, and read state, opacity
 * and transition from its Animator.
 */
#include "game/scenes/SceneUi.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/ScratchFolder.h"

namespace {

class SceneUiPanelTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::LogCapture log;
    engine::SceneObject* canvas = eng.createObject("Canvas");
};

TEST_F(SceneUiPanelTest, TheShippedFadeRunsOnUnscaledTimeFromHiddenToShownAndBack) {
    Menu* panel = SceneUi::Panel(canvas, "PausePanel");
    auto* anim = panel->getComponent<engine::Animator>();
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(anim->unscaledTime);
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    eng.time().setTimeScale(0.f);
    panel->Enable();
    // The first frame starts the fade and the next seven advance it: a quarter second is 15 frames
    // of 1/60 s, so the opacity is 7/15, about 0.467. The state name is already "Shown" while the
    // fade runs, hence the separate inTransition() check after eight more frames.
    eng.runFrames(8);
    EXPECT_EQ(anim->currentStateName(), "Shown");
    EXPECT_NEAR(anim->opacity(), 7.f / 15.f, 1e-3f);
    eng.runFrames(8);
    EXPECT_FALSE(anim->inTransition());
    panel->Disable();
    // One frame to start the fade and 15 to finish it.
    eng.runFrames(16);
    EXPECT_EQ(anim->currentStateName(), "Hidden");
    EXPECT_FALSE(anim->inTransition()) << "a quarter second, frozen or not";
}

// A panels file whose "Menu" is unusable: one line a bad piece, and the panel still shows and
// hides, at once.
TEST_F(SceneUiPanelTest, ABadMenuAnimatorIsOneLineAPieceAndThePanelShowsAndHidesAtOnce) {
    testsupport::ScratchFolder scratch{"scene-ui"};
    const std::string path = (scratch.path / "panels.json").string();
    std::ofstream(path) << R"({"animators": {"Menu": {
        "unscaledTime": 1,
        "states": [{"name": "Hidden", "opacity": "none"}, {"name": "Open", "opacity": 2}]}}})";
    struct Case {
        // Borrowed from path or missing, so both strings must stay unchanged while the cases are
        // in use.
        const char* file;
        std::vector<std::string> lines;
    };
    const std::string at = path + ": panel 'PausePanel', field 'animators.Menu.";
    const std::string missing = (scratch.path / "none.json").string();
    // The file has a state "Open" but no "Shown", so besides the three bad fields there is a
    // fourth line for the lacking pair of states.
    const Case cases[] = {
        {path.c_str(),
         {at + "states[0]': 'opacity' must be a number (the state is drawn at opacity 1); left out",
          at + "states[1]': 'opacity' must be from 0 to 1 (the state is drawn at opacity 1); left "
               "out",
          at + "unscaledTime': must be a boolean; left out",
          at + "states': no states \"Hidden\" and \"Shown\"; it shows and hides at once"}},
        {missing.c_str(),
         {missing + ": the panels file cannot be read; panels open and close at once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        log.clear();
        Menu* panel = SceneUi::Panel(canvas, "PausePanel", false, c.file);
        EXPECT_EQ(log.errorCount(), static_cast<int>(c.lines.size()));
        for (const std::string& line : c.lines) EXPECT_TRUE(log.containsError(line)) << line;
        auto* anim = panel->getComponent<engine::Animator>();
        panel->Enable();
        eng.runFrame();
        EXPECT_EQ(anim->currentStateName(), "Shown");
        EXPECT_FALSE(anim->inTransition());
        panel->Disable();
        eng.runFrame();
        EXPECT_EQ(anim->currentStateName(), "Hidden");
        EXPECT_FALSE(anim->inTransition());
    }
}

}  // namespace
