/*
 * Checks how GameMenuManager switches between panels and how the different kinds of Menu show and
 * hide themselves. The manager remembers one current panel; ChangeMenu hides that one, shows the
 * new one and remembers it. Animated panels are judged by their animator's flag, while a direct
 * panel is judged by its object being activated and deactivated. The default panel is assigned
 * before the first frame, which shows it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/mission/GameMenuManager.h"
#include "support/LevelUi.h"

namespace {

using testsupport::ActivationProbe;
using testsupport::makePanel;
using testsupport::shown;

class GameMenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = eng.createObject("Canvas");
        // The flags give a panel an animator, then a panel group; the third one makes it direct,
        // switched through its object's active state.
        mainPanel = makePanel(canvas, "Main", true, true);
        pausePanel = makePanel(canvas, "Pause", true, true);
        directPanel = makePanel(canvas, "Direct", true, true, true);
        manager = canvas->addComponent<GameMenuManager>();
        manager->defaultMenu = mainPanel;
        eng.runFrame();
    }

    engine::LogCapture log;
    engine::Engine eng;
    engine::SceneObject* canvas = nullptr;
    Menu* mainPanel = nullptr;
    Menu* pausePanel = nullptr;
    Menu* directPanel = nullptr;
    GameMenuManager* manager = nullptr;
};

TEST_F(GameMenuManagerTest, StartShowsOnlyTheDefaultPanel) {
    EXPECT_TRUE(shown(mainPanel));
    EXPECT_FALSE(pausePanel->object()->getComponent<engine::Animator>()->hasParameter("On"))
        << "no Disable ran at start";
    EXPECT_EQ(manager->current(), mainPanel);
}

TEST_F(GameMenuManagerTest, ChangeMenuHidesCurrentAndShowsNext) {
    manager->ChangeMenu(pausePanel);
    EXPECT_FALSE(shown(mainPanel));
    EXPECT_TRUE(shown(pausePanel));
    // Hiding also closes the panel group. The object stays active, so without this the invisible
    // panel could still take input.
    auto* group = mainPanel->object()->getComponent<engine::PanelGroup>();
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksInput);
    EXPECT_TRUE(mainPanel->object()->activeSelf()) << "an animated panel stays active";
    manager->ChangeMenu(mainPanel);
    EXPECT_FALSE(shown(pausePanel));
    EXPECT_EQ(manager->current(), mainPanel);
}

TEST_F(GameMenuManagerTest, ChangingToTheCurrentDirectPanelHidesAndReshowsIt) {
    manager->ChangeMenu(directPanel);
    auto* probe = directPanel->object()->getComponent<ActivationProbe>();
    // Showing the panel the first time has already been recorded, so the log is emptied to leave
    // only the second change.
    probe->log.clear();
    manager->ChangeMenu(directPanel);
    // D then E means it was deactivated first and activated afterwards. The manager does not skip
    // a change to the panel that is already current.
    EXPECT_EQ(probe->log, "DE");
    EXPECT_TRUE(directPanel->object()->activeSelf());
    // A direct panel's animator and group are left alone.
    EXPECT_FALSE(directPanel->object()->getComponent<engine::Animator>()->hasParameter("On"));
}

// A panel without a group, or with neither group nor animator, must accept Enable and Disable.
// With nothing to switch, its object simply stays active.
TEST_F(GameMenuManagerTest, PanelKinds) {
    Menu* animOnly = makePanel(canvas, "AnimOnly", true, false);
    Menu* nothing = makePanel(canvas, "Nothing", false, false);
    eng.runFrame();
    animOnly->Enable();
    EXPECT_TRUE(animOnly->object()->getComponent<engine::Animator>()->getBool("On"));
    nothing->Enable();
    nothing->Disable();
    EXPECT_TRUE(nothing->object()->activeSelf());
}

TEST_F(GameMenuManagerTest, GameplayMenuOperationsLeaveTheCurrentPanel) {
    manager->ChangeMenu(pausePanel);
    // These calls act on the default panel whatever is current. The sequence ends with a disable,
    // so the main panel must be hidden, yet the manager still remembers the pause panel.
    manager->DisableGamePlayMenu();
    manager->EnableGamePlayMenu();
    manager->DisableGamePlayMenu();
    EXPECT_FALSE(shown(mainPanel));
    EXPECT_EQ(manager->current(), pausePanel);
    manager->ChangeMenu(directPanel);
    EXPECT_FALSE(shown(pausePanel)) << "the pause panel, not the default, is hidden";
}

TEST_F(GameMenuManagerTest, MissingPanelIsLoggedAndKeepsTheCurrentOne) {
    // A null panel is refused before the current one is hidden; otherwise the screen would be left
    // with no panel at all.
    manager->ChangeMenu(nullptr);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(manager->current(), mainPanel);
    EXPECT_TRUE(shown(mainPanel));
}

}  // namespace
