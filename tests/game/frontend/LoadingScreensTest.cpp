// ProgressBar, the three percentage labels, TaptoContinue, movetonext, Example and
// PressAnyKeyToContinue in the loading scenes of a mission-shaped build.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/frontend/Example.h"
#include "game/frontend/LoadingPercentage.h"
#include "game/frontend/LoadingPercentage1.h"
#include "game/frontend/LoadingPercentage2.h"
#include "game/frontend/MenuManger.h"
#include "game/frontend/MissionBuildFixture.h"
#include "game/frontend/PressAnyKeyToContinue.h"
#include "game/frontend/ProgressBar.h"
#include "game/frontend/TaptoContinue.h"
#include "game/frontend/gamplaymanager.h"
#include "game/frontend/movetonext.h"
#include "game/scenes/SceneUi.h"
#include "game/state/KivLoadScreen.h"

namespace {

// Builds one percentage label: an image at zero fill, a text and the script under test. The
// scripts share only a field name, _MyText, which is why a template can build all three.
template <typename Label>
void AddLabel(engine::SceneObject* parent, const char* name) {
    engine::SceneObject* o = parent->createChild(name);
    o->addComponent<engine::Image>()->fillAmount = 0.f;
    // The right side of an assignment is evaluated first, so the text is already on the object
    // when the label script is added.
    o->addComponent<Label>()->_MyText = o->addComponent<engine::Text>();
}

void BuildLoadScreen(engine::Scene& scene) {
    engine::SceneObject* canvas = SceneUi::Canvas(scene);
    engine::SceneObject* bar = canvas->createChild("Bar");
    // The bar counts in percent; the load test expects readings of 50 and 100.
    bar->addComponent<engine::Slider>()->maxValue = 100.f;
    bar->addComponent<ProgressBar>();
    AddLabel<LoadingPercentage>(canvas, "Menu");
    AddLabel<LoadingPercentage1>(canvas, "Tap");
    AddLabel<LoadingPercentage2>(canvas, "InLevel");
}

void BuildPressToContinue(engine::Scene& scene) {
    engine::SceneObject* prompt = scene.createObject("Prompt");
    prompt->addComponent<engine::Text>()->text = "Press any key";
    prompt->addComponent<PressAnyKeyToContinue>();
}

// Each test gets a new engine but shares the static load slots with the tests before it.
class LoadingScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A slot still holding a load from an earlier test would feed its label here, so all three
        // are emptied before a scene opens.
        MenuManger::async2.Clear();
        TaptoContinue::async1.Clear();
        gamplaymanager::async1.Clear();
        eng.scenes().setBuild(missiontest::Build({}, {}, BuildLoadScreen, BuildPressToContinue));
    }
    std::string Label(const char* name) {
        return eng.findObject(name)->getComponent<engine::Text>()->text;
    }
    float Bar() { return eng.findObject("Bar")->getComponent<engine::Slider>()->value(); }

    // Declared before the engine, so it is built first and destroyed last and also covers the
    // engine's own start and shutdown.
    engine::LogCapture log;
    engine::Engine eng;
};

}  // namespace

// TaptoContinue starts the load, so only the label reading its slot moves. The label shows the raw
// progress (45%, 90%) while the bar shows the loader's scaled value (50, 100) one frame later.
TEST_F(LoadingScreensTest, BarAndTheFilledLabelFollowTheLoadTheOthersStayAtZero) {
    eng.scenes().openNow("Level5");
    auto* tap = eng.createObject("Tap")->addComponent<TaptoContinue>();
    eng.runFrame();
    tap->LoadMenu();
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen));
    std::vector<float> bar;
    std::vector<std::string> tapLabel;
    for (int i = 0; i < 5; ++i) {
        eng.runFrame();
        bar.push_back(Bar());
        tapLabel.push_back(Label("Tap"));
    }
    // Two preparation slices: 0.45 then 0.9, the loader's 50 and 100.
    EXPECT_EQ(bar, (std::vector<float>{0.f, 0.f, 50.f, 100.f, 100.f}));
    EXPECT_EQ(tapLabel, (std::vector<std::string>{"0%", "45%", "90%", "90%", "90%"}));
    EXPECT_EQ(Label("Menu"), "0%");
    EXPECT_EQ(Label("InLevel"), "0%");
    // A search that may only match at position 0 is a prefix test: any result but 0 means the line
    // does not start with the text.
    for (const auto& line : log.lines())  // only the menu's label logs, and its slot is empty
        EXPECT_NE(line.text.rfind("Fill: ", 0), 0u) << line.text;
    // The load waits at 90% until it is released; the last three samples above show it holding
    // there.
    KivLoadScreen::Instance()->ActivateScene();
    EXPECT_TRUE(missiontest::RunUntilScene(eng, SceneNames::MainMenu));
}

TEST_F(LoadingScreensTest, SplashAdvancesAfterFourSecondsAndTheLastSceneStays) {
    eng.scenes().openNow("Splash");
    eng.createObject("Advance")->addComponent<movetonext>();
    // The halved time scale must be back at 1 after the first frame.
    eng.time().setTimeScale(0.5f);
    eng.runFrame();
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    // One frame plus 3.9 seconds is still short of four; the further 0.2 seconds takes the total
    // past it.
    eng.runSeconds(3.9);
    EXPECT_EQ(eng.scenes().activeScene().name(), "Splash");
    eng.runSeconds(0.2);
    EXPECT_EQ(eng.scenes().activeScene().name(), SceneNames::MainMenu);

    // There is no scene after this one to move to, so the wait ends in one logged error and the
    // scene stays open.
    eng.scenes().openNow(SceneNames::BigScene);
    eng.createObject("Advance")->addComponent<movetonext>();
    eng.runSeconds(4.5);
    EXPECT_EQ(eng.scenes().activeScene().name(), SceneNames::BigScene);
    EXPECT_EQ(log.errorCount(), 1);
}

// Covers Loadlevel, which goes by the plain loading scene; Loadlevel2 and the scene with the
// prompt are covered by the next test.
TEST_F(LoadingScreensTest, ExampleGoesThroughEitherLoadingScene) {
    eng.scenes().openNow(SceneNames::MainMenu);
    auto* example = eng.createObject("Example")->addComponent<Example>();
    eng.time().setTimeScale(0.5f);
    eng.runFrame();
    example->Loadlevel();
    // Unlike movetonext, Example leaves the time scale as it finds it.
    EXPECT_EQ(eng.time().timeScale(), 0.5f);
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreen));
    // The loading scene needs a few frames before its loader has an operation to ask about.
    eng.runFrames(3);
    EXPECT_EQ(KivLoadScreen::Instance()->CurrentOperation()->sceneName(), SceneNames::BigScene);
}

TEST_F(LoadingScreensTest, KeysBeforeTheTargetHasLoadedDoNothing) {
    eng.scenes().openNow(SceneNames::MainMenu);
    auto* example = eng.createObject("Example")->addComponent<Example>();
    eng.runFrame();
    example->Loadlevel2();
    ASSERT_TRUE(missiontest::RunUntilScene(eng, SceneNames::LoadScreenPressToContinue));
    auto* prompt = eng.findObject("Prompt")->getComponent<engine::Text>();
    eng.runFrame();  // the prompt's start hides it
    // Keys while the loading scene starts and while the target prepares.
    int frames = 0;
    // The frame limit ends the loop if progress never reaches 100; the check after the loop then
    // fails instead of the test hanging.
    for (; KivLoadScreen::Instance()->Progress < 100 && frames < 10; ++frames) {
        EXPECT_FALSE(prompt->enabled());
        eng.input().pressKey('a' + frames);  // a new key each frame: each goes down at once
        eng.runFrame();
    }
    // Proves that keys really were pressed while the prompt was hidden; with no rounds the checks
    // inside the loop would say nothing.
    EXPECT_GE(frames, 2);
    EXPECT_EQ(KivLoadScreen::Instance()->Progress, 100);
    EXPECT_TRUE(prompt->enabled());
    // Early keys must not be remembered: twenty frames after the prompt appears the scene is still
    // waiting, and only a new key moves on.
    eng.runFrames(20);
    EXPECT_EQ(eng.scenes().activeScene().name(), SceneNames::LoadScreenPressToContinue);
    eng.input().pressKey(engine::key::Space);
    EXPECT_TRUE(missiontest::RunUntilScene(eng, SceneNames::BigScene, 5));
}
