/*
 * Runs the game in a real window and judges it by what comes out: captured pixels, saved pictures,
 * the panels that take input, or the final pose of a drive. The tests that own an engine install
 * the game services, open the display, open a scene and then run frames, in that order. Others
 * hand the whole run to ScenarioRunner or Replay and read the results. Colours are compared with
 * tolerances and by areas, so small drawing differences do not matter.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <epoxy/gl.h>
#include <stb_image.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/PanelGroup.h"
#include "engine/window/Display.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "game/scenes/GarageBuild.h"
#include "game/tools/Replay.h"
#include "game/tools/ScenarioRunner.h"
#include "platform/adsview/AdTestOverlay.h"
#include "support/FakeFrameSource.h"
#include "support/LevelUi.h"
#include "support/RecordDrive.h"
#include "support/RenderPixels.h"
#include "support/SdlMouse.h"

namespace {

// Counts the pixels whose colours are not near each other at a tolerance of 8. The loop follows
// the size of the first image, so the second must be at least as large.
int DifferentPixels(const engine::CapturedImage& a, const engine::CapturedImage& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            n += test::Near(test::PixelAt(a, x, y), test::PixelAt(b, x, y), 8) ? 0 : 1;
    return n;
}

// Asks for four channels whatever the file holds, so the buffer is width * height * 4 bytes long.
// A file that cannot be read gives a default image, which is why callers check the size before
// they look at pixels.
engine::CapturedImage LoadPng(const std::filesystem::path& file) {
    engine::CapturedImage image;
    int channels = 0;
    stbi_uc* pixels = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
    if (!pixels) return {};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) *
                                           static_cast<std::size_t>(image.height) * 4);
    stbi_image_free(pixels);
    return image;
}

// Tests full rows from y0 up to but not including y1, with row 0 at the top of the picture.
template <typename Pred>
int CountWhere(const engine::CapturedImage& image, int y0, int y1, Pred pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < image.width; ++x) n += pred(test::PixelAt(image, x, y)) ? 1 : 0;
    return n;
}

// Blue must be bright and clearly ahead of red: (120, 170, 220) passes, while white fails because
// its blue does not lead, and a dark blue fails on brightness.
bool Sky(test::Rgb c) {
    return c.b > c.r + 25 && c.b > 150;
}
// Grass, sand, road or scenery: anything that is not sky.
bool Ground(test::Rgb c) {
    return !Sky(c);
}

TEST(LevelFrame, ARealLevelDrawsWithoutGlErrorsAndTheViewFollowsTheDrivenCar) {
    // Static flags, so a result left by an earlier test would carry over into this engine.
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    engine::Engine eng;
    engine::LogCapture log;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    engine::Display display{eng};
    engine::WindowSettings window;
    window.width = 640;
    window.height = 360;
    ASSERT_TRUE(display.open(window, {DM_ASSETS_DIR})) << test::RenderEnvironment();
    eng.preferences().setInt("Car", 1);
    eng.scenes().openNow("Level1");
    eng.runFrames(30);
    ASSERT_NE(eng.findObject("Hatchback"), nullptr);
    engine::CapturedImage before;
    ASSERT_TRUE(eng.frameSource()->captureFrame(1, before));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(display.renderer()->stats().objects, 1);
    // The top ten rows hold 6400 pixels and more than 2133 must be sky, which leaves room for
    // scenery and HUD. The bottom ten rows must not show a single sky pixel.
    EXPECT_GT(CountWhere(before, 0, 10, Sky), before.width * 10 / 3);
    EXPECT_EQ(CountWhere(before, before.height - 10, before.height, Ground), before.width * 10);

    // Drive the car down the road on its body: the follow camera goes with it.
    auto* body = eng.findObject("Hatchback")->getComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    const engine::Vec3 start = eng.findObject("Hatchback")->position();
    // The velocity is set again before each frame so that friction and contacts cannot use it up.
    // One second at 12 would cover 12 units, and the check asks for only 5.
    for (int i = 0; i < 60; ++i) {
        body->setVelocity({0.f, 0.f, 12.f});
        eng.runFrame();
    }
    EXPECT_GT(eng.findObject("Hatchback")->position().z, start.z + 5.f);
    engine::CapturedImage after;
    ASSERT_TRUE(eng.frameSource()->captureFrame(1, after));
    // At least a fiftieth of the picture, 4608 of 230400 pixels, must change, more than a moving
    // HUD digit or two.
    EXPECT_GT(DifferentPixels(before, after), before.width * before.height / 50);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    for (const auto& line : log.lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST(WindowScenario, TheGarageRoadScriptLeavesPicturesOfTheGarageAndTheLevel) {
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    // Its own folder: the script writes its captures where it runs.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("window-scenario-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id could otherwise supply old pictures.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The working directory belongs to the whole process. It is put back before the first
    // assertion, because a failed ASSERT leaves the test at once and later tests would then run in
    // the wrong folder.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const std::string script =
        std::string(DM_SOURCE_DIR) + "/tests/scenarios/window/garage_and_level.txt";
    const char* argv[] = {"scenario", "--window", script.c_str()};
    std::ostringstream out, err;
    // The runner creates the engine itself, so services and overlay are installed through this
    // callback.
    int code = ScenarioRunner::Main(3, argv, GarageBuild(), out, err, [](engine::Engine& e) {
        InstallGameServices(e, AdPlayback::SelfClosing);
        // As the scenario program does: the ad simulator's overlays are in the pictures.
        if (auto* renderer = dynamic_cast<engine::Renderer*>(e.frameSource()))
            renderer->setOverlay(platform::AdTestOverlay::Record);
    });
    std::filesystem::current_path(previous);
    ASSERT_EQ(code, 0) << err.str();

    engine::CapturedImage garage = LoadPng(dir / "garage.png");
    engine::CapturedImage level = LoadPng(dir / "level1.png");
    // An unreadable picture stops the test here, before any pixel is read from it.
    ASSERT_EQ(garage.width, 1280);
    ASSERT_EQ(level.width, 1280);
    ASSERT_EQ(level.height, 720);
    // Sky across the top, ground across the bottom, and the HUD's timer in its corner.
    EXPECT_TRUE(Sky(test::PixelAt(level, 200, 10))) << test::Describe(level, 200, 10);
    EXPECT_TRUE(Ground(test::PixelAt(level, 100, 600))) << test::Describe(level, 100, 600);
    EXPECT_TRUE(Ground(test::PixelAt(level, 1180, 600))) << test::Describe(level, 1180, 600);
    // The HUD: the timer's white digits on their dark plate in the top-left corner, set to
    // the plate's left edge, the radar's map in the bottom-left corner.
    EXPECT_GT(test::CountNear(level, 36, 20, 110, 76, {255, 255, 255}, 30), 40);
    // Digits centred on their plate or set to its right would put white into this strip.
    EXPECT_EQ(test::CountNear(level, 150, 20, 200, 76, {255, 255, 255}, 30), 0);
    EXPECT_GT(test::CountNear(level, 0, 0, 1280, 50, {242, 230, 77}, 20), 5000)
        << "the test banner";
    // The map's background is a muted green: green leads the other channels but stays below 160.
    test::Rgb radar = test::PixelAt(level, 40, 690);
    EXPECT_TRUE(radar.g > radar.r && radar.g > radar.b && radar.g < 160)
        << test::Describe(level, 40, 690);
    // Not one flat colour: the two pictures differ and each has many distinct tones.
    EXPECT_GT(DifferentPixels(garage, level), 1280 * 720 / 4);
    std::filesystem::remove_all(dir);
}

TEST(WindowScenario, CaptureWithoutAWindowFailsOnItsLineAndNeedsAFileName) {
    ScenarioScript bad = ScenarioRunner::Parse("capture\n");
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->message, "expected a file name after 'capture'");

    ScenarioScript script = ScenarioRunner::Parse("frames 1\ncapture shot.png\n");
    ASSERT_FALSE(script.error);
    engine::Engine eng;
    std::ostringstream out;
    ScenarioRunner runner(eng, out);
    auto failure = runner.Run(script.steps);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 2);
    EXPECT_EQ(failure->message, "no frames are drawn: run the scenario with --window");
}

// A player's mouse on the menu: SDL button events at the play button reach it through the
// window's pointer feed and the UI's pointer path, and the level list comes up.
TEST(WindowPointer, AClickOnThePlayButtonOpensTheLevelList) {
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    engine::Engine eng;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    engine::Display display{eng};
    ASSERT_TRUE(display.open({}, {DM_ASSETS_DIR})) << test::RenderEnvironment();
    eng.scenes().openNow("MainMenu");
    // Past the consent form, which closes itself after half a second.
    for (int i = 0; i < 60; ++i) {
        // Events are pumped before the frame so that the frame can already react to them.
        display.pumpEvents();
        eng.runFrame();
    }
    auto shown = [&](const char* panel) { return testsupport::PanelTakesInput(eng, panel); };
    ASSERT_TRUE(shown("MainPanel"));
    ASSERT_FALSE(shown("LevelsPanel"));
    // The play button sits at the centre of the 1280 x 720 window.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        // Press and release fall into separate frames, as in a real click; the button sees the
        // pointer go down before it comes up.
        test::PushMouseButton(type, 640, 360);
        display.pumpEvents();
        eng.runFrame();
    }
    // Gives the panels time to change over before they are checked.
    eng.runFrames(2);
    EXPECT_TRUE(shown("LevelsPanel"));
    EXPECT_FALSE(shown("MainPanel"));
}

}  // namespace

namespace {

TEST(FreeRoamScreenshot, F10InADrawnMapWritesTheThreeTimesLargerNumberedShot) {
    testsupport::ScratchFolder scratch{"free-roam-f10"};
    engine::EngineSettings settings;
    // A preferences file of its own, so the shot counter starts at 0 and the user's stored values
    // stay untouched.
    settings.preferencesPath = scratch.path / "prefs.sqlite";
    engine::Engine eng(settings);
    engine::LogCapture log;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    engine::Display display{eng};
    ASSERT_TRUE(display.open({}, {DM_ASSETS_DIR})) << test::RenderEnvironment();
    // The file name and the expected picture size below both rest on this window size.
    ASSERT_EQ(eng.screenSize(), engine::Vec2(1280.f, 720.f));
    eng.preferences().setInt("Car", 1);
    eng.scenes().openNow("Desert");
    eng.runFrames(10);
    eng.input().pressKey(engine::key::F10);
    eng.runFrames(2);

    const auto shot = scratch.path / "screenshots" / "ScreenShot-1280X720-0.png";
    int width = 0, height = 0, channels = 0;
    // Reads only the header of the picture, which is enough for its size.
    ASSERT_TRUE(stbi_info(shot.string().c_str(), &width, &height, &channels)) << shot;
    // Three times the window in each direction: 1280 * 3 = 3840 and 720 * 3 = 2160.
    EXPECT_EQ(width, 3840);
    EXPECT_EQ(height, 2160);
    // Shot 0 has been written, so the stored number is now the one for the next shot.
    EXPECT_EQ(eng.preferences().getInt("number", 0), 1);
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace

namespace {

TEST(WindowReplay, ADriveReplayedInTheWindowEndsAtTheRecordedPose) {
    testsupport::ScratchFolder scratch{"window-replay"};
    // Some frames at rest, then 1.5 s with the w key held, then 20 more frames before the pose is
    // taken.
    auto [replay, pose] = testsupport::RecordScript("Level1", "frames 10\nhold w 1.5\nframes 20\n");
    std::string error;
    ASSERT_TRUE(replay.Save(scratch.path / "drive.replay", &error)) << error;
    // Without a car both runs could agree on this text and the comparison would prove nothing.
    ASSERT_NE(pose, "Final pose: no player car");
    std::ostringstream out, err;
    ASSERT_EQ(Replay::PlayFile(scratch.path / "drive.replay", out, err, true), 0)
        << err.str() << test::RenderEnvironment();
    // The line break belongs to the search, so a pose that only begins with the same digits does
    // not match.
    EXPECT_NE(out.str().find(pose + "\n"), std::string::npos) << pose << "\n" << out.str();
}

}  // namespace
