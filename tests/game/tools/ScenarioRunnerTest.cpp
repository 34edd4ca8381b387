#include "game/tools/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"

namespace {

/// Counts key presses it sees, so a test can tell a key reached the game.
class KeyWatcher : public engine::Behaviour {
public:
    int presses = 0;
    void onUpdate() override {
        if (engine::input().keyDown('p')) engine::Log::info("pressed p {}", ++presses);
    }
};

void BuildStart(engine::Scene& scene) {
    engine::SceneObject* ui = scene.createObject("Ui");
    engine::SceneObject* go = ui->createChild("Go");
    auto* button = go->addComponent<engine::Button>();
    button->onClick.push_back([] {
        engine::Log::info("go pressed");
        engine::scenes().loadScene("Next");
    });
    engine::SceneObject* locked = ui->createChild("Locked");
    locked->addComponent<engine::PanelGroup>()->interactable = false;
    locked->createChild("Inner")->addComponent<engine::Button>()->onClick.push_back(
        [] { engine::Log::info("inner pressed"); });
    ui->createChild("Caption")->addComponent<engine::Text>()->text = "HELLO THERE";
    scene.createObject("Watcher")->addComponent<KeyWatcher>();
    scene.createObject("Crate");
}

std::vector<engine::SceneDefinition> TestBuild() {
    return {{"Start", BuildStart, 1}, {"Next", [](engine::Scene&) {}, 1}};
}

std::string Failure(const std::string& script, int* line = nullptr) {
    ScenarioScript parsed = ScenarioRunner::Parse(script);
    EXPECT_FALSE(parsed.error) << script;
    engine::LogCapture capture;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    eng.scenes().setBuild(TestBuild());
    eng.scenes().openNow("Start");
    eng.runFrame();
    auto failure = runner.Run(parsed.steps);
    if (line) *line = failure ? failure->line : 0;
    return failure ? failure->message : "";
}

TEST(ScenarioParseTest, MalformedLinesNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"frames", "expected a frame count"},
        {"frames -1", "from 0 to 1000000) but found '-1'"},
        {"frames 1.5", "expected a frame count"},
        {"frames 2000000", "expected a frame count"},
        {"frames 2 3", "expected the end of the line after 'frames' but found '3'"},
        {"seconds soon", "expected scaled seconds"},
        {"seconds nan", "expected scaled seconds"},
        {"seconds -2", "expected scaled seconds"},
        {"key ctrl", "expected a key"},
        {"key f16", "expected a key"},
        {"click", "expected an object path after 'click'"},
        {"set Car", "expected a value"},
        {"set Car 3000000000", "expected a value"},
        {"move Crate 1 2", "expected three coordinates x y z but found ''"},
        {"move Crate 1 2 inf", "expected three coordinates"},
        {"until level Level1 9", "expected 'scene' after 'until'"},
        {"until scene Level1 0", "expected a frame limit"},
        {"expect", "expected pref, scene, log, text, clickable or count"},
        {"expect pref Car", "expected a value"},
        {"expect log", "expected the text of a log line"},
        {"expect clickable Ui/Go maybe", "expected 'yes' or 'no'"},
        {"Frames 3", "expected a command"},
        {"jump 3",
         "expected a command (frames, seconds, key, click, set, move, open, until, "
         "expect) but found 'jump'"},
    };
    for (const Case& c : cases) {
        ScenarioScript script =
            ScenarioRunner::Parse(std::string("# header\n\nframes 1\n") + c.line);
        ASSERT_TRUE(script.error) << c.line;
        EXPECT_EQ(script.error->line, 4) << c.line;
        EXPECT_NE(script.error->message.find(c.expected), std::string::npos)
            << c.line << " -> " << script.error->message;
    }
}

TEST(ScenarioParseTest, CommentsBlanksAndFreeText) {
    ScenarioScript script = ScenarioRunner::Parse(
        "  # a comment\n"
        "\n"
        "frames 3   # trailing comment\n"
        "key Escape\n"
        "key A\n"
        "key f10\r\n"
        "expect log the level#1 done  # ends here\n"
        "expect text Ui/Caption\n"
        "move Crate -1.5 0 2e1\n");
    ASSERT_FALSE(script.error) << script.error->message;
    ASSERT_EQ(script.steps.size(), 7u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[0].number, 3);
    EXPECT_EQ(script.steps[0].source, "frames 3");
    ASSERT_EQ(script.steps[1].kind, ScenarioStep::Kind::Key);
    EXPECT_EQ(script.steps[1].number, engine::key::Escape);
    EXPECT_EQ(script.steps[2].number, 'a');
    EXPECT_EQ(script.steps[3].number, engine::key::F10);
    EXPECT_EQ(script.steps[4].text, "the level#1 done");  // "#" inside a word is text
    EXPECT_EQ(script.steps[5].text, "");
    EXPECT_EQ(script.steps[6].position, engine::Vec3(-1.5f, 0.f, 20.f));
}

TEST(ScenarioRunTest, StepsDriveTheGameAndExpectationsPass) {
    EXPECT_EQ(Failure("expect scene Start\n"
                      "expect text Ui/Caption HELLO THERE\n"
                      "key p\n"
                      "frames 1\n"
                      "expect log pressed p 1\n"
                      "set Car 4\n"
                      "expect pref Car 4\n"
                      "expect pref Never 0\n"
                      "move Crate 1 2 3\n"
                      "expect clickable Ui/Locked/Inner no\n"
                      "expect clickable Ui/Go yes\n"
                      "click Ui/Go\n"
                      "expect log go pressed\n"
                      "until scene Next 2\n"
                      "seconds 0.5\n"),
              "");
}

TEST(ScenarioRunTest, FailuresStopAtTheirLineWithTheReason) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\nexpect scene Next\nframes 1", 2, "active scene is 'Start', expected 'Next'"},
        {"set Car 2\nexpect pref Car 3", 2, "preference 'Car' is 2, expected 3"},
        {"click Ui/Nowhere", 1, "no object at 'Ui/Nowhere'"},
        {"click Ui/Caption", 1, "'Ui/Caption' has no button"},
        {"click Ui/Locked/Inner", 1, "button 'Ui/Locked/Inner' cannot be clicked now"},
        {"expect clickable Ui/Go no", 1, "button 'Ui/Go' can be clicked"},
        {"expect text Ui/Caption HELLO", 1,
         "text of 'Ui/Caption' is 'HELLO THERE', expected 'HELLO'"},
        {"expect log nobody said this", 1, "no log line containing 'nobody said this'"},
        // Log expectations match in order: the second looks after the first match.
        {"click Ui/Go\nframes 1\nexpect log go pressed\nexpect log go pressed", 4,
         "after the previous match"},
        {"until scene Next 3", 1, "did not become active within 3 frames (active: 'Start')"},
        {"open Elsewhere", 1, "scene 'Elsewhere' is not in the build"},
    };
    for (const Case& c : cases) {
        int line = 0;
        std::string message = Failure(c.script, &line);
        EXPECT_EQ(line, c.line) << c.script;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.script << " -> " << message;
    }
}

TEST(ScenarioRunTest, FrozenTimeFailsInsteadOfHanging) {
    engine::LogCapture capture;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    eng.time().setTimeScale(0.f);
    auto failure = runner.Run(ScenarioRunner::Parse("seconds 2").steps);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("scaled time hardly moves"), std::string::npos);
}

class ScenarioMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) / "scenario_main";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Script(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    int Main(std::vector<std::string> args,
             const std::function<void(engine::Engine&)>& install = {}) {
        args.insert(args.begin(), "scenario");
        std::vector<const char*> argv;
        for (auto& a : args) argv.push_back(a.c_str());
        out.str("");
        err.str("");
        engine::LogCapture capture;
        return ScenarioRunner::Main(static_cast<int>(argv.size()), argv.data(), TestBuild(), out,
                                    err, install);
    }

    std::filesystem::path dir;
    std::ostringstream out, err;
};

TEST_F(ScenarioMainTest, ExitCodesAndMessages) {
    EXPECT_EQ(Main({Script("pass.txt", "click Ui/Go\nuntil scene Next 2\n")}), 0);
    EXPECT_NE(out.str().find("go pressed\n"), std::string::npos);  // the log is echoed
    EXPECT_NE(out.str().find("scenario: passed (2 steps"), std::string::npos);

    // Services go in before the first scene opens.
    std::string opened = Script("opened.txt", "expect log services in\n");
    EXPECT_EQ(Main({opened},
                   [](engine::Engine& e) {
                       EXPECT_NE(e.scenes().activeScene().name(), "Start");
                       engine::Log::info("services in");
                   }),
              0);

    std::string failing = Script("fail.txt", "frames 2\n\nexpect scene Next   # wrong\n");
    EXPECT_EQ(Main({failing}), 1);
    EXPECT_NE(err.str().find(failing + ":3: expect scene Next\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("FAILED: active scene is 'Start'"), std::string::npos);

    std::string malformed = Script("bad.txt", "frames 1\nfly away\n");
    EXPECT_EQ(Main({malformed}), 2);
    EXPECT_NE(err.str().find(malformed + ":2: expected a command"), std::string::npos);
    EXPECT_EQ(out.str(), "");  // nothing ran

    EXPECT_EQ(Main({(dir / "missing.txt").string()}), 2);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
    EXPECT_EQ(Main({}), 2);
    EXPECT_EQ(Main({"--fast", failing}), 2);
    EXPECT_EQ(Main({"--prefs", "a", "--player-prefs", failing}), 2);
}

TEST_F(ScenarioMainTest, PreferencesStayInMemoryUnlessAFileIsNamed) {
    std::string store = Script("store.txt", "set Car 4\n");
    std::string check = Script("check.txt", "expect pref Car 4\n");
    std::string prefs = (dir / "run.sqlite").string();

    EXPECT_EQ(Main({store}), 0);
    EXPECT_EQ(Main({check}), 1);
    EXPECT_FALSE(std::filesystem::exists(prefs));

    EXPECT_EQ(Main({"--prefs", prefs, store}), 0);
    EXPECT_EQ(Main({"--prefs", prefs, check}), 0);
}

}  // namespace
