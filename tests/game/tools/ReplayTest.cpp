/*
 * Records drives, saves them as replay files and plays them back, checking that playback ends in
 * the same state and that unusable files are refused with a reason. A Replay becomes text through
 * Write or Save and comes back through Parse or Load. PlayFile loads and runs a file in one call
 * and returns 0 for success, 1 when a recorded action fails and 2 when the file cannot be read.
 * The parser tests damage a good text one piece at a time, and the last test takes the same path
 * through the game program.
 */
#include "game/tools/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>

#include "engine/core/Log.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/tools/Autopilot.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/RecordDrive.h"

namespace {

// Each test writes into a folder of its own (tests run in parallel).
class ReplayFiles : public ::testing::Test {
protected:
    ReplayFiles() {
        dir = std::filesystem::temp_directory_path() /
              ("replay-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        platform::VehicleSettings::instance() = {};
    }
    // Runs even when an ASSERT has ended the test early, so the folder is removed and a steering
    // mode chosen in a recording does not reach the next test.
    ~ReplayFiles() override {
        std::filesystem::remove_all(dir);
        platform::VehicleSettings::instance() = {};
    }
    std::filesystem::path dir;
};

// Records a short drive of Level1 through the menus (clicks, the steering-mode button, the
// autopilot's axes, a held key) and returns the replay with the car's final pose.
std::pair<Replay, std::string> RecordDrive() {
    return testsupport::RecordScript(
        "MainMenu",
        "seconds 0.6\n"  // the consent form of a first start goes away by itself
        "click Canvas/MainPanel/PlayButton\n"
        "click Canvas/LevelsPanel/StartButton\n"
        "until scene Level1 60\n"
        "frames 10\n"
        "click Canvas/GameplayPanel/ControlsButton\n"
        "drive to PlayerControl/Destination0 seconds 30\n"
        "hold space 0.3\n"
        "drive to 20 50 stop seconds 30\n");
}

TEST_F(ReplayFiles, PlaybackEndsAtTheRecordedPoseToTheLastBit) {
    auto [replay, pose] = RecordDrive();
    ASSERT_GT(replay.frames.size(), 300u);
    // Two runs without a car would print the same text and match, so the recording must have ended
    // with a real car.
    ASSERT_NE(pose, "Final pose: no player car");
    EXPECT_EQ(replay.scene, "MainMenu");
    EXPECT_EQ(replay.prefs, (std::vector<std::pair<std::string, int>>{{"Car", 1}}));
    const std::filesystem::path file = dir / "drive.replay";
    std::string error;
    ASSERT_TRUE(replay.Save(file, &error)) << error;
    // The menu clicks and the mode button went in as actions, the drive as input.
    int actions = 0, axisChanges = 0;
    bool spaceHeld = false;
    for (const auto& f : replay.frames) {
        actions += static_cast<int>(f.actions.size());
        axisChanges += static_cast<int>(f.axes.size());
        for (const auto& [code, held] : f.keys) spaceHeld |= code == engine::key::Space && held;
    }
    // The three click lines of the script give three actions; its waits, drives and the held key
    // add none.
    EXPECT_EQ(actions, 3);
    EXPECT_GT(axisChanges, 50);
    EXPECT_TRUE(spaceHeld);

    // The recording pressed the steering-mode button and so changed these settings. Playback has
    // to begin from the same defaults, or the same press could lead to a different mode.
    platform::VehicleSettings::instance() = {};
    engine::LogCapture log;
    std::ostringstream out, err;
    EXPECT_EQ(Replay::PlayFile(file, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string printed = out.str();
    // The newline makes the match run to the end of the printed line, so extra digits after the
    // pose would fail.
    EXPECT_NE(printed.find(pose + "\n"), std::string::npos) << pose << "\n" << printed;
}

// Builds a frame of 1/60 s. An axis entry is an index into Replay::axes with the new value, and a
// key entry is a key code with its held state. Screen, pointer and pause are left for the caller
// to set.
Replay::Frame MakeFrame(std::vector<std::pair<int, float>> axes,
                        std::vector<std::pair<int, bool>> keys,
                        std::vector<std::string> actions = {}) {
    Replay::Frame f;
    f.dt = 1.f / 60.f;
    f.axes = std::move(axes);
    f.keys = std::move(keys);
    f.actions = std::move(actions);
    return f;
}

TEST(ReplayParse, DamagedOrForeignFilesAreRefusedWithTheReason) {
    using Kind = engine::WindowPointerEvent::Kind;
    const std::string build = Replay::BuildId(GarageBuild());
    Replay r;
    r.build = build;
    r.scene = "Level1";
    r.axes = {"Horizontal", "Mouse X"};
    r.frames.push_back(MakeFrame({{0, 0.5f}}, {{32, true}}));
    r.frames.back().screen = engine::Vec2(1280.f, 720.f);
    r.frames.back().pointer = {{Kind::Down, 0, {640.5f, 360.f}}, {Kind::Move, 0, {650.f, 1.f}}};
    r.frames.push_back(MakeFrame({{1, -2.f}}, {{32, false}}, {"click Canvas/X"}));
    r.frames.back().screen = engine::Vec2(1280.f, 720.f);
    r.frames.back().pointer = {{Kind::Up, 3, {0.25f, 700.f}}};
    r.frames.back().paused = true;
    const std::string good = r.Write();
    std::string error;
    auto back = Replay::Parse(good, &error);
    ASSERT_TRUE(back) << error;
    // Numbers are written as hex floats, such as 0x1p-1 for 0.5 and 0x1.4p+10 for 1280. They keep
    // the exact bits, so writing the parsed replay again has to give the same text.
    EXPECT_EQ(back->Write(), good);
    // No build name was set on r, so garage is what a new Replay starts with.
    EXPECT_EQ(back->buildName, "garage");
    EXPECT_EQ(back->frames[0].dt, 1.f / 60.f);  // to the bit
    EXPECT_EQ(back->frames[1].actions, std::vector<std::string>{"click Canvas/X"});
    // The pointer events in their order; the screen size is written once and holds on.
    ASSERT_EQ(back->frames[0].pointer.size(), 2u);
    EXPECT_EQ(back->frames[0].pointer[1].kind, Kind::Move);
    EXPECT_EQ(back->frames[0].pointer[0].position, engine::Vec2(640.5f, 360.f));
    EXPECT_EQ(back->frames[1].pointer[0].pointerId, 3);
    EXPECT_EQ(back->frames[1].screen, engine::Vec2(1280.f, 720.f));
    EXPECT_EQ(good.find("screen"), good.rfind("screen"));
    EXPECT_EQ(back->frames[1].paused, true);
    EXPECT_FALSE(back->frames[0].paused);

    // Changes the first occurrence of from in a fresh copy of good. The text has to occur there:
    // otherwise find returns npos and replace throws, so a change of the file format has to be
    // followed in the cases below.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        std::string text;
        const char* reason;
    };
    // Axis 5 is refused because only two axes are declared, and the counts 3 and 1 disagree with
    // the two f lines. Cutting four characters removes the closing end line with its newline. A p
    // line just before end belongs to no frame, since input lines stand ahead of the f line they
    // feed.
    const Case cases[] = {
        {"", "empty file"},
        {"garbage\n", "not a replay of this game"},
        {replace("replay 2", "replay 3"), "not a replay of this game"},
        {replace("garage " + build, "garage 0000-1"), "recorded by another build"},
        {replace("garage " + build, "missions " + build), "recorded by another build"},
        {replace("garage " + build, "arcade " + build), "unknown build arcade"},
        {replace("garage " + build, build), "expected a build name and id"},
        {replace("seed 0", "seed 7"), "unknown random seed"},
        {good.substr(0, good.size() - 4), "the file ends early"},
        {replace("frames 2", "frames 3"), "fewer frames than declared"},
        {replace("frames 2", "frames 1"), "more frames than declared"},
        {replace("0=0x1p-1", "5=0x1p-1"), "bad axis change"},
        {replace("0=0x1p-1", "0=nan"), "bad axis change"},
        {replace("k32=1", "k32=3"), "bad key change"},
        {replace("f 0x1.111112p-6", "f -1"), "time step out of range"},
        {good + "more\n", "text after the end"},
        {replace("scene Level1", "scenery x"), "unknown line scenery"},
        // A damaged pointer section.
        {replace("p down 0", "p press 0"), "bad pointer event"},
        {replace("p down 0", "p down -1"), "bad pointer event"},
        {replace("p down 0", "p down 99999"), "bad pointer event"},
        {replace("p down 0 0x1.404p+9", "p down 0 inf"), "bad pointer event"},
        {replace("p up 3 0x1p-2 0x1.5ep+9", "p up 3 0x1p-2"), "bad pointer event"},
        {replace("p up 3 0x1p-2 0x1.5ep+9", "p up 3 0x1p-2 1e9"), "bad pointer event"},
        {replace("screen 0x1.4p+10 0x1.68p+9", "screen 0 720"), "bad screen size"},
        {replace("pause 1", "pause 2"), "bad pause change"},
        {replace("end\n", "p up 0 1 1\nend\n"), "input after the last frame"},
    };
    for (const Case& c : cases) {
        // Neighbouring cases expect the same reason, so a message left over from the case before
        // could pass for this one.
        error.clear();
        EXPECT_FALSE(Replay::Parse(c.text, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << ": " << error;
    }
}

// A file of the first format (the garage build, keys and axes only) still reads, and the
// lines it could not have held are refused rather than guessed at.
TEST(ReplayParse, FirstFormatFilesStillReadAsGarageRecordings) {
    const std::string build = Replay::BuildId(GarageBuild());
    // The do line stands between the two f lines and belongs to the second, which is why the click
    // is looked for in frame 1 below. The build line holds only an id, without a build name.
    const std::string v1 = "drive-missions replay 1\nbuild " + build +
                           "\nseed 0\nscene Level1\npref Car 1\naxis 0 Horizontal\n"
                           "frames 2\nf 0x1.111112p-6 0=0x1p-1 k32=1\ndo click Canvas/X\n"
                           "f 0x1.111112p-6 k32=0\nend\n";
    std::string error;
    auto r = Replay::Parse(v1, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->buildName, "garage");
    ASSERT_EQ(r->frames.size(), 2u);
    EXPECT_EQ(r->frames[0].axes, (std::vector<std::pair<int, float>>{{0, 0.5f}}));
    EXPECT_EQ(r->frames[1].actions, std::vector<std::string>{"click Canvas/X"});
    EXPECT_FALSE(r->frames[0].screen);
    std::string withPointer = v1;
    // The p line goes right before the first f line, where the second format accepts one, so the
    // refusal comes from the format number alone.
    withPointer.insert(withPointer.find("f 0x"), "p down 0 1 1\n");
    EXPECT_FALSE(Replay::Parse(withPointer, &error));
    EXPECT_NE(error.find("unknown line p"), std::string::npos) << error;
}

TEST_F(ReplayFiles, PlayingADamagedFileGivesOneErrorLineAndStatusTwo) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // PlayFile reads it. The other file, missing.replay, is not created at all.
    std::ofstream(dir / "cut.replay") << "drive-missions replay 1\nbuild x\n";
    for (const char* name : {"cut.replay", "missing.replay"}) {
        std::ostringstream out, err;
        EXPECT_EQ(Replay::PlayFile(dir / name, out, err), 2);
        const std::string e = err.str();
        EXPECT_EQ(e.rfind("error: cannot replay ", 0), 0u) << e;
        EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << e;
        EXPECT_EQ(out.str(), "");
    }
}

TEST_F(ReplayFiles, OnlyRecordedKindsOfActionRun) {
    Replay r;
    r.build = Replay::BuildId(GarageBuild());
    r.scene = "MainMenu";
    // The scenario runner knows hold as a step, but a recording stores held keys as key changes,
    // so it is refused as an action. The file itself reads well, hence status 1 and not 2.
    r.frames.push_back(MakeFrame({}, {}, {"hold space 100"}));
    std::string error;
    ASSERT_TRUE(r.Save(dir / "odd.replay", &error));
    engine::LogCapture log;
    std::ostringstream out, err;
    EXPECT_EQ(Replay::PlayFile(dir / "odd.replay", out, err), 1);
    EXPECT_TRUE(log.containsError("Replay action failed: hold space 100"));
}

#ifdef DM_GAME_APP
// The game app itself: a headless missions-build run recorded with --record replays on that
// build to the same scene and pose; the same file with its pointer section damaged is
// refused with one line and status 2.
TEST_F(ReplayFiles, TheAppReplaysAMissionsRecordingAndRefusesADamagedPointerSection) {
    // Runs the game through the shell with its store in the test's folder, sends its output to
    // name.out and name.err, and reads both back into out and err. Returns the exit status, or -1
    // if the process did not exit normally, a value outside the 0 to 255 of a real status.
    auto run = [&](const std::string& args, const std::string& name, std::string& out,
                   std::string& err) {
        const std::string command = "DM_PREFS_PATH='" + (dir / "prefs.sqlite").string() +
                                    "' '" DM_GAME_APP "' " + args + " >'" +
                                    (dir / (name + ".out")).string() + "' 2>'" +
                                    (dir / (name + ".err")).string() + "'";
        const int status = std::system(command.c_str());
        auto read = [&](const std::string& file) {
            std::ifstream in(dir / file);
            return std::string{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        };
        out = read(name + ".out");
        err = read(name + ".err");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Keeps the last "Final scene: " line and what follows, so two runs are compared by their end
    // state and not by earlier output. Without that marker the whole text comes back, and the
    // check for MainMenu below then fails.
    auto ending = [](const std::string& out) {
        const std::size_t at = out.rfind("Final scene: ");
        return at == std::string::npos ? out : out.substr(at);
    };
    const std::string file = (dir / "missions.replay").string();
    std::string out, err;
    ASSERT_EQ(run("--build missions --headless --record '" + file + "'", "record", out, err), 0)
        << err;
    const std::string recorded = ending(out);
    EXPECT_NE(recorded.find("Final scene: MainMenu\n"), std::string::npos) << out;
    std::string error;
    auto replay = Replay::Load(file, &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->buildName, "missions");
    EXPECT_EQ(replay->scene, "Splash");

    ASSERT_EQ(run("--replay '" + file + "'", "replay", out, err), 0) << err;
    EXPECT_EQ(ending(out), recorded);

    std::ifstream in(file);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // Both lines go in front of the first f line. The down event is well formed, at 640 and 360,
    // while drag is not a kind the format knows, so the error has to come from the second line.
    text.insert(text.find("\nf ") + 1, "p down 0 0x1.4p+9 0x1.68p+8\np drag 0 0x1.4p+9 0\n");
    std::ofstream(dir / "damaged.replay") << text;
    EXPECT_EQ(run("--replay '" + (dir / "damaged.replay").string() + "'", "damaged", out, err), 2);
    EXPECT_EQ(err.rfind("error: cannot replay ", 0), 0u) << err;
    EXPECT_NE(err.find("bad pointer event"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // A refused file must leave standard output empty, so the refusal comes before any final scene
    // or pose is printed.
    EXPECT_EQ(out, "");
}
#endif

}  // namespace
