#include "game/tools/Replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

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
    EXPECT_EQ(actions, 3);
    EXPECT_GT(axisChanges, 50);
    EXPECT_TRUE(spaceHeld);

    platform::VehicleSettings::instance() = {};
    engine::LogCapture log;
    std::ostringstream out, err;
    EXPECT_EQ(Replay::PlayFile(file, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    const std::string printed = out.str();
    EXPECT_NE(printed.find(pose + "\n"), std::string::npos) << pose << "\n" << printed;
}

TEST(ReplayParse, DamagedOrForeignFilesAreRefusedWithTheReason) {
    const std::string build = Replay::BuildId(GarageBuild());
    Replay r;
    r.build = build;
    r.scene = "Level1";
    r.axes = {"Horizontal", "Mouse X"};
    r.frames.push_back({1.f / 60.f, {{0, 0.5f}}, {{32, true}}, {}});
    r.frames.push_back({1.f / 60.f, {{1, -2.f}}, {{32, false}}, {"click Canvas/X"}});
    const std::string good = r.Write();
    std::string error;
    auto back = Replay::Parse(good, build, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->Write(), good);
    EXPECT_EQ(back->frames[0].dt, 1.f / 60.f);  // to the bit
    EXPECT_EQ(back->frames[1].actions, std::vector<std::string>{"click Canvas/X"});

    auto replace = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "empty file"},
        {"garbage\n", "not a replay of this game"},
        {replace("replay 1", "replay 2"), "not a replay of this game"},
        {replace(build, "0000-1"), "recorded by another build"},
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
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(Replay::Parse(c.text, build, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(ReplayFiles, PlayingADamagedFileGivesOneErrorLineAndStatusTwo) {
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
    r.frames.push_back({1.f / 60.f, {}, {}, {"hold space 100"}});
    std::string error;
    ASSERT_TRUE(r.Save(dir / "odd.replay", &error));
    engine::LogCapture log;
    std::ostringstream out, err;
    EXPECT_EQ(Replay::PlayFile(dir / "odd.replay", out, err), 1);
    EXPECT_TRUE(log.containsError("Replay action failed: hold space 100"));
}

}  // namespace
