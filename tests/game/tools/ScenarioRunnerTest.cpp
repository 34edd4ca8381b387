/*
 * Tests the scenario runner from script text to exit code. Parse turns text into steps or into one
 * error with its line, Run plays the steps on an engine and stops at the first failure, and Main
 * reads the script file and options and turns the result into an exit code. The run tests mostly
 * share a small Start scene and the Failure helper, which returns the failure text. The Main tests
 * write real script files into a folder of their own. The ad network is a process-wide singleton,
 * so tests that rely on it reset it before and after.
 */
#include "game/tools/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/InterstitialAd.h"

namespace {

/// Counts key presses it sees, so a test can tell a key reached the game; logs going to the
/// background and back.
class KeyWatcher : public engine::Behaviour {
public:
    int presses = 0;
    // The running count is part of the logged line, so a script can check both that the key
    // arrived and that it arrived once.
    void onUpdate() override {
        if (engine::input().keyDown('p')) engine::Log::info("pressed p {}", ++presses);
        if (engine::input().keyDown('e')) engine::Log::error("pressed e");
    }
    void onApplicationPause(bool paused) override {
        engine::Log::info(paused ? "to the background" : "to the foreground");
    }
};

/// A UI element at screen rectangle [min, min + size].
engine::SceneObject* Element(engine::SceneObject* parent, const std::string& name, engine::Vec2 min,
                             engine::Vec2 size) {
    engine::SceneObject* o = parent->createChild(name);
    auto* r = o->addComponent<engine::UiRect>();
    // With anchors and pivot at the parent's (0, 0) corner, anchoredPosition is a plain offset
    // from it: Inner at (10, 10) inside Locked at (300, 100) starts at (310, 110) on screen.
    r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
    r->sizeDelta = size;
    r->anchoredPosition = min;
    return o;
}

// The image is what takes a press on screen; the popup in the scene below blocks presses with an
// image alone.
engine::Button* AddButton(engine::SceneObject* o) {
    o->addComponent<engine::Image>();
    return o->addComponent<engine::Button>();
}

// Sets up the objects the run tests talk about: a button that can be pressed, one disabled by its
// group, one covered by a popup, and a tagged vehicle with a child. Names, creation order and
// coordinates are quoted in expected messages, so a change here must be carried over to them.
void BuildStart(engine::Scene& scene) {
    engine::SceneObject* ui = scene.createObject("Ui");
    ui->addComponent<engine::Canvas>();
    AddButton(Element(ui, "Go", {100, 100}, {100, 50}))->onClick.push_back([] {
        engine::Log::info("go pressed");
        engine::scenes().loadScene("Next");
    });
    engine::SceneObject* locked = Element(ui, "Locked", {300, 100}, {200, 200});
    // The group switches off what lies below it, so Inner is refused although nothing is set on
    // its own button.
    locked->addComponent<engine::PanelGroup>()->interactable = false;
    AddButton(Element(locked, "Inner", {10, 10}, {50, 50}))->onClick.push_back([] {
        engine::Log::info("inner pressed");
    });
    Element(ui, "Caption", {100, 300}, {300, 40})->addComponent<engine::Text>()->text =
        "HELLO THERE";
    // A popup drawn above "Go" while it is shown.
    AddButton(Element(ui, "Under", {600, 100}, {100, 100}))->onClick.push_back([] {
        engine::Log::info("under pressed");
    });
    // Created after Under, so drawn over it. It spans (550, 50) to (850, 350) and covers Under's
    // centre at (650, 150), the point a click aims at.
    Element(ui, "Popup", {550, 50}, {300, 300})->addComponent<engine::Image>();
    scene.createObject("Watcher")->addComponent<KeyWatcher>();
    scene.createObject("Crate")->setPosition({1.f, 0.5f, 2.f});
    engine::SceneObject* finish = scene.createObject("Finish");
    finish->setPosition({30.f, 0.f, 40.f});
    finish->createChild("Flag");
    engine::SceneObject* car = scene.createObject("Roadster");
    // Nothing but this tag links the script word "player" to the car, whose name is Roadster.
    car->setTag("Player");
    car->setPosition({0.f, 0.5f, 0.f});
    car->createChild("Body");
}

std::vector<engine::SceneDefinition> TestBuild() {
    return {{"Start", BuildStart, 1}, {"Next", [](engine::Scene&) {}, 1}};
}

/// The ad network starts from its defaults in each test and is left that way.
class AdNetworkReset {
public:
    AdNetworkReset() { platform::AdNetwork::instance().reset(); }
    ~AdNetworkReset() { platform::AdNetwork::instance().reset(); }
};

// Plays a script on a fresh engine with Start open and returns the failure message, or an empty
// string on a pass. The failing line goes to the optional pointer, with 0 for a pass, as script
// lines count from 1.
std::string Failure(const std::string& script, int* line = nullptr) {
    ScenarioScript parsed = ScenarioRunner::Parse(script);
    EXPECT_FALSE(parsed.error) << script;
    // Declared before the engine, so its destructor resets the network only after the engine has
    // gone.
    AdNetworkReset ads;
    engine::LogCapture capture;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    eng.addFrameEndHook([] { platform::AdNetwork::instance().deliverDue(); });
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
    // Expected texts are fragments, so the wording around them is free. Some cases probe limits:
    // 2000000 is above the frame limit of 1000000, and 3000000000 is above 2147483647, the largest
    // 32-bit int. In "until log 30" the single word cannot be both the text and the frame limit.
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
        {"move Crate 1 2", "expected three coordinates x y z or 'to PATH' but found ''"},
        {"move player to", "expected the path of the object to move onto"},
        {"move Crate 1 2 inf", "expected three coordinates"},
        {"until level Level1 9", "expected 'scene' or 'log' after 'until'"},
        {"until log LevelClear", "expected the text of a log line and a frame limit"},
        {"until log 30", "expected the text of a log line and a frame limit"},
        {"until log Level clear 0", "expected a frame limit"},
        {"until scene Level1 0", "expected a frame limit"},
        {"expect", "expected pref, scene, log, no log, info, error, text, clickable, active"},
        {"expect text Ui/Caption", "expected the text after the path"},
        {"expect no Ui", "expected 'log' after 'expect no'"},
        {"expect no log", "expected the text of a log line"},
        {"expect error", "expected the text of an error line"},
        {"expect active Ui/Go", "expected 'yes' or 'no'"},
        {"expect position Crate 1", "expected x y (a UI element on screen) or x y z"},
        {"expect position Crate 1 2 3 4", "expected 'within' or the end of the line"},
        {"expect position Crate 1 2 3 within -1", "expected a tolerance"},
        {"expect timescale fast", "expected a time scale (a number)"},
        {"expect volume", "expected a listener volume"},
        {"expect banner maybe", "expected 'yes' or 'no' after 'banner'"},
        {"ad popup fill", "expected 'close' or an ad format"},
        {"ad interstitial sometimes", "expected fill, error TEXT, delay FRAMES"},
        {"ad interstitial error", "expected the error text after 'error'"},
        {"ad interstitial delay -1", "expected a delay in frames"},
        {"ad interstitial canshow perhaps", "expected 'yes' or 'no' after 'canshow'"},
        {"ad close now", "expected the end of the line after 'ad'"},
        {"consent accept", "expected 'dismiss' after 'consent'"},
        {"background 1", "expected the end of the line after 'background'"},
        {"expect pref Car", "expected a value"},
        {"expect log", "expected the text of a log line"},
        {"expect clickable Ui/Go maybe", "expected 'yes' or 'no'"},
        {"Frames 3", "expected a command"},
        {"jump 3",
         "expected a command (frames, seconds, key, click, set, move, open, ad, consent, "
         "background, foreground, until, expect) but found 'jump'"},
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
        "\xEF\xBB\xBF  # a comment after a byte-order mark\n"
        "\n"
        "frames 3   # trailing comment\n"
        "key Escape\n"
        "key A\n"
        "key f10\r\n"
        "expect log the level#1 done  # ends here\n"
        "until log Showing interstitial ad. 600\n"
        "move Crate -1.5 0 2e1\n"
        "move player to Finish/Flag\n"
        "expect position Ui/Go 150 125 within 0.5\n"
        "expect position Crate 1 2 3\n"
        "ad app-open error No fill here.\n");
    ASSERT_FALSE(script.error) << script.error->message;
    ASSERT_EQ(script.steps.size(), 11u);
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[0].number, 3);
    EXPECT_EQ(script.steps[0].source, "frames 3");
    ASSERT_EQ(script.steps[1].kind, ScenarioStep::Kind::Key);
    EXPECT_EQ(script.steps[1].number, engine::key::Escape);
    EXPECT_EQ(script.steps[2].number, 'a');
    EXPECT_EQ(script.steps[3].number, engine::key::F10);
    EXPECT_EQ(script.steps[4].text, "the level#1 done");  // "#" inside a word is text
    EXPECT_EQ(script.steps[5].text, "Showing interstitial ad.");
    EXPECT_EQ(script.steps[5].number, 600);
    EXPECT_EQ(script.steps[6].position, engine::Vec3(-1.5f, 0.f, 20.f));
    EXPECT_EQ(script.steps[7].kind, ScenarioStep::Kind::MoveTo);
    EXPECT_EQ(script.steps[7].text, "Finish/Flag");
    // The number of coordinates tells the two forms apart: two mean the screen centre of a UI
    // element, three a position in the world.
    EXPECT_EQ(script.steps[8].axes, 2);
    EXPECT_EQ(script.steps[8].tolerance, 0.5);
    EXPECT_EQ(script.steps[9].axes, 3);
    EXPECT_EQ(script.steps[10].detail, "No fill here.");
}

TEST(ScenarioParseTest, AScriptWithoutCommandsIsMalformed) {
    // A byte-order mark alone counts as empty. Because an empty script is an error, a run that
    // checks nothing cannot be reported as passed.
    for (const char* text : {"", "\xEF\xBB\xBF", "# nothing but comments\n\n   \n"}) {
        ScenarioScript script = ScenarioRunner::Parse(text);
        ASSERT_TRUE(script.error);
        EXPECT_EQ(script.error->message, "the script has no commands");
    }
}

// The order of the lines matters, since a log expectation searches on from the last match: "expect
// no log pressed" holds although p and e were logged earlier. Positions follow from the scene: the
// centre of Go is (100 + 100 / 2, 100 + 50 / 2) = (150, 125). The car moved onto the flag takes
// its x of 30 and z of 40 but keeps its own height of 0.5. A preference that was never set reads
// as 0.
TEST(ScenarioRunTest, StepsDriveTheGameAndExpectationsPass) {
    EXPECT_EQ(Failure("expect scene Start\n"
                      "expect text Ui/Caption HELLO THERE\n"
                      "key p\n"
                      "frames 1\n"
                      "expect log pressed p 1\n"
                      "key e\n"
                      "until log pressed e 3\n"
                      "set Car 4\n"
                      "expect pref Car 4\n"
                      "expect pref Never 0\n"
                      "move Crate 1 2 3\n"
                      "expect position Crate 1 2 3\n"
                      "expect position Crate 1.05 2 3 within 0.1\n"
                      "expect position Ui/Go 150 125\n"
                      "move player to Finish/Flag\n"
                      "expect position player 30 0.5 40\n"
                      "expect position player/Body 30 0.5 40\n"
                      "expect active Crate yes\n"
                      "expect clickable Ui/Locked/Inner no\n"
                      "expect clickable Ui/Under no\n"
                      "expect clickable Ui/Go yes\n"
                      "expect timescale 1\n"
                      "expect volume 1\n"
                      "expect banner no\n"
                      "background\n"
                      "foreground\n"
                      "frames 1\n"
                      "expect log to the background\n"
                      "expect log to the foreground\n"
                      "expect no log pressed\n"
                      "click Ui/Go\n"
                      "expect info go pressed\n"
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
        // A path that does not resolve names what exists where it stopped matching.
        {"click Ui/Nowhere", 1,
         "no object at 'Ui/Nowhere': 'Ui' has no child 'Nowhere' (children: 'Go', 'Locked', "
         "'Caption', 'Under', 'Popup')"},
        {"click Ui/Locked/Inner/Deeper", 1,
         "'Ui/Locked/Inner' has no child 'Deeper' (children: none)"},
        {"expect active Iu/Go yes", 1, "no root object 'Iu' in the open scenes (roots: 'Ui', "},
        {"click Ui/Caption", 1, "'Ui/Caption' has no button"},
        {"click Ui/Locked/Inner", 1,
         "button 'Ui/Locked/Inner' cannot be clicked now: it is not interactable"},
        // Drawn over it, the popup takes the press.
        {"click Ui/Under", 1, "cannot be clicked now: 'Ui/Popup' lies above it at (650, 150)"},
        {"expect clickable Ui/Go no", 1, "button 'Ui/Go' can be clicked"},
        {"expect text Ui/Caption HELLO", 1,
         "text of 'Ui/Caption' is 'HELLO THERE', expected 'HELLO'"},
        {"expect log nobody said this", 1, "no log line containing 'nobody said this'"},
        // Log expectations match in order: the second looks after the first match.
        {"click Ui/Go\nframes 1\nexpect log go pressed\nexpect log go pressed", 4,
         "after the previous match"},
        {"click Ui/Go\nexpect error go pressed", 2,
         "no error line containing 'go pressed' (there is one of the other level)"},
        {"key e\nframes 1\nexpect info pressed e", 3, "no information line containing"},
        {"click Ui/Go\nexpect no log go", 2, "log line 'go pressed' contains 'go'"},
        {"until log never said 5", 1, "no log line containing 'never said' within 5 frames"},
        {"until scene Next 3", 1, "did not become active within 3 frames (active: 'Start')"},
        {"open Elsewhere", 1, "scene 'Elsewhere' is not in the build"},
        {"expect active Ui/Go no", 1, "'Ui/Go' is active"},
        {"expect position Crate 1 0.5 2.5", 1,
         "position of 'Crate' is (1, 0.5, 2), expected (1, 0.5, 2.5) within 0.01"},
        {"expect position Crate 1 0.5", 1, "is no UI element; give x y z"},
        {"expect position Ui/Go 1 2 3", 1, "is a UI element; give x y"},
        {"expect position Ui/Go 150 100 within 20", 1,
         "screen centre of 'Ui/Go' is (150, 125), expected (150, 100) within 20"},
        {"expect timescale 0", 1, "time scale is 1, expected 0"},
        {"expect volume 0.5", 1, "listener volume is 1, expected 0.5"},
        {"expect banner yes", 1, "no banner is shown"},
        {"move player to Finish/Pole", 1, "'Finish' has no child 'Pole'"},
        {"ad close", 1, "no full-screen ad is on screen"},
        {"consent dismiss", 1, "no consent form is on screen"},
    };
    for (const Case& c : cases) {
        int line = 0;
        std::string message = Failure(c.script, &line);
        EXPECT_EQ(line, c.line) << c.script;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.script << " -> " << message;
    }
}

TEST(ScenarioRunTest, NoPlayerVehicleIsSaidSo) {
    engine::LogCapture capture;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    // No scene is open, so no object carries the player tag, and the step must say so instead of
    // passing without moving anything.
    auto failure = runner.Run(ScenarioRunner::Parse("move player 1 2 3").steps);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("no player vehicle"), std::string::npos) << failure->message;
}

/// A click goes through the engine's pointer path: a shown interstitial covers the screen.
TEST(ScenarioRunTest, AClickUnderAShownInterstitialDoesNothing) {
    AdNetworkReset ads;
    engine::LogCapture capture;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    eng.addFrameEndHook([] { platform::AdNetwork::instance().deliverDue(); });
    eng.scenes().setBuild(TestBuild());
    eng.scenes().openNow("Start");
    eng.runFrame();
    // The load callback writes to ad by reference, so ad must live past the frame that delivers
    // the answer; it then holds the interstitial for the rest of the test.
    std::shared_ptr<platform::InterstitialAd> ad;
    platform::InterstitialAd::load("unit", platform::AdRequest{},
                                   [&ad](auto loaded, auto) { ad = std::move(loaded); });
    eng.runFrame();
    ASSERT_TRUE(ad);
    ad->show();

    auto failure = runner.Run(ScenarioRunner::Parse("click Ui/Go").steps);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("the interstitial ad on screen takes every press"),
              std::string::npos)
        << failure->message;
    // The extra frames give a click that got through by mistake time to show up in the log or as a
    // scene change.
    eng.runFrames(3);
    EXPECT_FALSE(capture.contains("go pressed"));
    EXPECT_EQ(eng.scenes().activeScene().name(), "Start");

    // The same runner and engine go on after a failure. Closing the ad uncovers the button, and
    // the log line proves that the click now reaches it.
    EXPECT_EQ(runner.Run(ScenarioRunner::Parse("expect clickable Ui/Go no\n"
                                               "ad close\n"
                                               "frames 1\n"
                                               "expect clickable Ui/Go yes\n"
                                               "click Ui/Go\n"
                                               "expect log go pressed\n")
                             .steps),
              std::nullopt);
}

/// Ad settings reach the simulator: a failed load shows as its error line.
TEST(ScenarioRunTest, AdSettingsShapeWhatTheNetworkAnswers) {
    platform::AdNetwork& network = platform::AdNetwork::instance();
    AdNetworkReset ads;
    ScenarioScript script = ScenarioRunner::Parse(
        "ad rewarded error Nothing to show.\nad rewarded delay 2\nad rewarded canshow no\n"
        "ad rewarded openerror Cannot open.\n");
    engine::LogCapture capture;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    ASSERT_EQ(runner.Run(script.steps), std::nullopt);
    // The reference points at the live settings, so the checks after the second run see its
    // changes without another lookup.
    const platform::AdFormatConfig& c = network.config(platform::AdFormat::Rewarded);
    EXPECT_FALSE(c.fill);
    EXPECT_EQ(c.errorText, "Nothing to show.");
    EXPECT_EQ(c.loadDelayFrames, 2);
    EXPECT_FALSE(c.canShow);
    EXPECT_EQ(c.openErrorText, "Cannot open.");
    // Here "fill" undoes the earlier "error" setting, and "opens" clears the text set by
    // "openerror".
    ASSERT_EQ(runner.Run(ScenarioRunner::Parse("ad rewarded fill\nad rewarded opens").steps),
              std::nullopt);
    EXPECT_TRUE(c.fill);
    EXPECT_EQ(c.openErrorText, "");
}

TEST(ScenarioRunTest, FrozenTimeFailsInsteadOfHanging) {
    engine::LogCapture capture;
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    // The seconds step counts scaled time, which stands still at scale 0, so a plain wait for two
    // seconds would never end.
    eng.time().setTimeScale(0.f);
    auto failure = runner.Run(ScenarioRunner::Parse("seconds 2").steps);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->message.find("scaled time hardly moves"), std::string::npos);
}

// Runs the whole command through ScenarioRunner::Main, with script files in a private folder that
// is removed after each test. The helper puts in the program name and the test build and keeps the
// output of the latest call for checking.
class ScenarioMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tests run in parallel: each gets a folder of its own.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "scenario-main-XXXXXX").string();
        // mkdtemp creates the folder and replaces the XXXXXX in place, so it needs a writable
        // buffer, and dir can be set only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Script(const std::string& name, const std::string& text) {
        std::string path = (dir / name).string();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before Main reads it.
        std::ofstream(path) << text;
        return path;
    }
    int Main(std::vector<std::string> args,
             const std::function<void(engine::Engine&)>& install = {}) {
        // The program name goes in before the pointers are taken, since an insertion afterwards
        // would move the strings they point into.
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

// The exit code is 0 for a pass, 1 for a step that failed, and 2 when the script could not be run
// at all: malformed or empty text, an unreadable file or wrong arguments.
TEST_F(ScenarioMainTest, ExitCodesAndMessages) {
    EXPECT_EQ(Main({Script("pass.txt", "click Ui/Go\nuntil scene Next 2\n")}), 0);
    EXPECT_NE(out.str().find("go pressed\n"), std::string::npos);  // the log is echoed
    EXPECT_NE(out.str().find("scenario: passed (2 steps"), std::string::npos);

    // Services go in before the first scene opens.
    std::string opened = Script("opened.txt", "expect log services in\n");
    EXPECT_EQ(Main({opened},
                   [](engine::Engine& e) {
                       // With the first scene already open, the name would be Start. The script
                       // then finds the line logged here, so log lines from before the first step
                       // count for expectations.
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
    std::string empty = Script("empty.txt", "# to do\n");
    EXPECT_EQ(Main({empty}), 2);
    // A script without commands has no line to point at, so the message follows the file name
    // directly.
    EXPECT_EQ(err.str(), empty + ": the script has no commands\n");

    EXPECT_EQ(Main({(dir / "missing.txt").string()}), 2);
    EXPECT_NE(err.str().find("cannot read"), std::string::npos);
    EXPECT_EQ(Main({}), 2);
    // The failing script would end with 1 if it ran, so the 2 here and below shows that the
    // arguments were refused first.
    EXPECT_EQ(Main({"--fast", failing}), 2);
    EXPECT_EQ(Main({"--prefs", "a", "--player-prefs", failing}), 2);
}

// Settings at the top of a script must reach code that runs while the scene is built, so the
// builder logs what it sees: Car 3 and fill false. The later "set Car 4" stands behind
// expectations and has to wait its turn; applied early, it would make the builder log 4.
TEST_F(ScenarioMainTest, LeadingSettingsApplyBeforeTheFirstSceneIsBuilt) {
    std::vector<engine::SceneDefinition> build = {
        {"Start",
         [](engine::Scene&) {
             engine::Log::info("built with Car {}", engine::prefs().getInt("Car"));
             engine::Log::info(
                 "interstitial fill {}",
                 platform::AdNetwork::instance().config(platform::AdFormat::Interstitial).fill);
         },
         1}};
    std::string script = Script("start.txt",
                                "set Car 3\n"
                                "ad interstitial error None.\n"
                                "expect log built with Car 3\n"
                                "expect log interstitial fill false\n"
                                "set Car 4\n"
                                "expect pref Car 4\n");
    // Main is called directly because the fixture's helper passes TestBuild, while this test needs
    // the build defined above.
    std::vector<const char*> argv = {"scenario", script.c_str()};
    engine::LogCapture capture;
    EXPECT_EQ(ScenarioRunner::Main(2, argv.data(), build, out, err), 0) << err.str();
    // The run leaves the network's defaults behind it.
    EXPECT_TRUE(platform::AdNetwork::instance().config(platform::AdFormat::Interstitial).fill);
}

TEST_F(ScenarioMainTest, ALineTheStoreLogsAsItOpensCanBeExpected) {
    std::string prefs = (dir / "damaged.sqlite").string();
    // A file of one repeated byte lacks the header that a SQLite database starts with, so opening
    // it as the store logs an error naming the file. The run still goes on and exits with 0.
    std::ofstream(prefs, std::ios::binary) << std::string(4096, '\x5a');
    EXPECT_EQ(Main({"--prefs", prefs, Script("damaged.txt", "expect error damaged.sqlite\n")}), 0)
        << err.str() << out.str();
}

TEST_F(ScenarioMainTest, PreferencesStayInMemoryUnlessAFileIsNamed) {
    std::string store = Script("store.txt", "set Car 4\n");
    std::string check = Script("check.txt", "expect pref Car 4\n");
    std::string prefs = (dir / "run.sqlite").string();

    EXPECT_EQ(Main({store}), 0);
    // Without --prefs the value set by the previous run is gone, so the check fails with 1.
    EXPECT_EQ(Main({check}), 1);
    EXPECT_FALSE(std::filesystem::exists(prefs));

    EXPECT_EQ(Main({"--prefs", prefs, store}), 0);
    // The named file is what carries the value between the two runs, so finding 4 shows that it
    // was written and read back.
    EXPECT_EQ(Main({"--prefs", prefs, check}), 0);
}

}  // namespace
