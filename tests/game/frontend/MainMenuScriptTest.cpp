/*
 * Builds a small menu of four panels by hand and checks which panel MainMenuScript shows after
 * each operation, and which level scene it loads. The first panel is chosen from a preference
 * while the menu starts, so values are stored before Open(), which loads the scene and runs one
 * frame. ShownPanel() reduces the state to one panel name and fails if two are shown at once.
 */
#include "game/frontend/MainMenuScript.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/frontend/MenuTestBuild.h"
#include "game/scenes/SceneUi.h"
#include "game/state/PrefKeys.h"

namespace {

// Wires the menu as a designed scene would: the script reaches the panels, the switcher, the
// caption and the click sound only through these fields, so all are set here before its first
// frame.
void BuildSimpleMenu(engine::Scene& scene) {
    engine::SceneObject* canvas = scene.createObject("Canvas");
    auto* switcher = canvas->addComponent<GameMenuManager>();
    engine::SceneObject* menuObject = scene.createObject("Menu");
    menuObject->addComponent<engine::AudioSource>();
    auto* menu = menuObject->addComponent<MainMenuScript>();
    menu->menuManager = switcher;
    menu->mainPanel = SceneUi::Panel(canvas, "MainPanel");
    menu->playPanel = SceneUi::Panel(canvas, "PlayPanel");
    menu->levelPanel = SceneUi::Panel(canvas, "LevelPanel");
    menu->loadingPanel = SceneUi::Panel(canvas, "LoadingPanel");
    // The caption sits inside the loading panel and is therefore seen only together with it.
    menu->levelT = SceneUi::Label(menu->loadingPanel->object(), "Caption");
    menu->click = engine::makeClip("click", 0.1f);
}

class MainMenuScriptTest : public ::testing::Test {
protected:
    void SetUp() override { eng.scenes().setBuild(menutest::Build("Simple", BuildSimpleMenu)); }
    MainMenuScript& Open() {
        eng.scenes().openNow("Simple");
        eng.runFrame();
        return *eng.findFirst<MainMenuScript>();
    }
    /// The one shown panel's object name.
    std::string ShownPanel(MainMenuScript& menu) {
        // Stays empty when no panel is shown, so a comparison with a panel name fails in that case
        // too.
        std::string shown;
        for (const Menu* p : {menu.mainPanel.get(), menu.playPanel.get(), menu.levelPanel.get(),
                              menu.loadingPanel.get()}) {
            if (!menutest::Shown(p)) continue;
            EXPECT_EQ(shown, "") << "two panels shown";
            shown = p->object()->name();
        }
        return shown;
    }

    engine::LogCapture log;
    engine::Engine eng;
};

// Only exactly 1 selects the play panel; 2 and -1 count as unset, not as true.
TEST_F(MainMenuScriptTest, PlayPanelPreferenceChoosesTheFirstPanel) {
    for (auto [stored, first] : {std::pair{0, "MainPanel"}, std::pair{1, "PlayPanel"},
                                 std::pair{2, "MainPanel"}, std::pair{-1, "MainPanel"}}) {
        eng.preferences().setInt(PrefKeys::PlayPanel, stored);
        EXPECT_EQ(ShownPanel(Open()), first) << stored;
    }
}

TEST_F(MainMenuScriptTest, BackShowsThePlayPanelOnlyForTheExactWord) {
    MainMenuScript& menu = Open();
    for (auto [text, panel] : {std::pair{"Play", "PlayPanel"}, std::pair{"play", "MainPanel"},
                               std::pair{"PLAY", "MainPanel"}, std::pair{"Play ", "MainPanel"},
                               std::pair{"", "MainPanel"}, std::pair{"Main", "MainPanel"}}) {
        // Returns to the play panel before each round, so a result of MainPanel proves that Back
        // switched panels. The comparison is exact: other case or a trailing space leads to the
        // main panel.
        menu.Play();
        menu.Back(text);
        EXPECT_EQ(ShownPanel(menu), panel) << '"' << text << '"';
    }
}

TEST_F(MainMenuScriptTest, LevelSelectCaptionsAndLoadsAtOnce) {
    // Stands for a game left almost paused and muted; opening the menu must restore both values to
    // 1.
    eng.time().setTimeScale(1e-7f);
    eng.setListenerVolume(0.f);
    MainMenuScript& menu = Open();
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    EXPECT_EQ(eng.listenerVolume(), 1.f);
    menu.LevelSelect(4);
    EXPECT_EQ(menu.levelT->text, "MISSION 4");
    EXPECT_EQ(ShownPanel(menu), "LoadingPanel");
    // Checked before another frame runs: the load is queued inside the call, without a delay.
    EXPECT_EQ(eng.scenes().pendingLoads(), 1u);
    EXPECT_TRUE(menutest::RunUntilScene(eng, "Level4"));
}

TEST_F(MainMenuScriptTest, StartGameLoadsTheChosenLevelOrTheFirst) {
    MainMenuScript& menu = Open();
    menu.StartGame();
    EXPECT_EQ(ShownPanel(menu), "LoadingPanel");
    EXPECT_TRUE(menutest::RunUntilScene(eng, "Level1"));
    // Every operation but Quit clicked once.
    MainMenuScript& again = Open();
    again.Play();
    again.Back("Play");
    again.Quit();
    EXPECT_TRUE(eng.quitRequested());
    EXPECT_EQ(again.getComponent<engine::AudioSource>()->playHistory().size(), 2u);
}

TEST_F(MainMenuScriptTest, AMissionWithoutASceneKeepsTheMenuUsable) {
    MainMenuScript& menu = Open();
    menu.Play();
    // The last level is 29, so 30 has no scene. The refusal must come before the panel switch,
    // leaving the play panel up and nothing queued.
    menu.LevelSelect(30);
    EXPECT_TRUE(log.containsError("MainMenuScript: scene Level30 is not in the build"));
    EXPECT_EQ(ShownPanel(menu), "PlayPanel");
    EXPECT_EQ(eng.scenes().pendingLoads(), 0u);
}

}  // namespace
