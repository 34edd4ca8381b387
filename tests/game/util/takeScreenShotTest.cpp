/*
 * Checks the tool that writes numbered PNG screenshots at three times the screen size and also
 * stops or restarts the clock by key. The next number lives in the engine's preferences, so the
 * tests read and set it there and look for the matching file name in the scratch folder. Key
 * presses go through press(), which runs the two frames a press and its release need. The last
 * test opens the free-roam maps of the garage build and takes a shot in each.
 */
#include "game/util/takeScreenShot.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/scenes/GarageBuild.h"
#include "game/state/PrefKeys.h"
#include "support/FakeFrameSource.h"

namespace {

namespace fs = std::filesystem;

// Reads the dimensions from the file header without decoding the pixels, and returns false when
// the file is missing or is no readable image.
bool imageSize(const fs::path& file, int& width, int& height) {
    int channels = 0;
    return stbi_info(file.string().c_str(), &width, &height, &channels) == 1;
}

class TakeScreenShotTest : public ::testing::Test {
protected:
    // Must stay ahead of eng, because settings() uses the folder's path while eng is being built.
    testsupport::ScratchFolder scratch{"take-screenshot-test"};
    engine::Engine eng{settings()};
    testsupport::FakeFrameSource frames{eng};

    engine::EngineSettings settings() const {
        engine::EngineSettings s;
        s.preferencesPath = scratch.path / "prefs.sqlite";
        return s;
    }
    fs::path shot(const std::string& name) const { return scratch.path / "screenshots" / name; }
    /// Down in one frame, released in the next.
    void press(std::initializer_list<int> keys) {
        // Every key is queued before a frame runs, so keys passed together arrive in the same
        // frame; the tests of key pairs depend on this.
        for (int k : keys) eng.input().pressKey(k);
        eng.runFrames(2);
    }
};

TEST_F(TakeScreenShotTest, NumberedCapturesAtThreeTimesTheScreen) {
    eng.setFrameSource(&frames);
    eng.createObject("Tools")->addComponent<takeScreenShot>();
    eng.runFrame();

    press({'g'});
    int w = 0, h = 0;
    ASSERT_TRUE(imageSize(shot("ScreenShot-1280X720-0.png"), w, h));
    // The name carries the screen size, 1280 by 720, while the picture is three times that: 3840
    // by 2160. The stored number then moves from 0 to 1.
    EXPECT_EQ(w, 3840);
    EXPECT_EQ(h, 2160);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::number), 1);

    press({engine::key::F10});
    EXPECT_TRUE(fs::exists(shot("ScreenShot-1280X720-1.png")));
    press({'g', engine::key::F10});
    EXPECT_EQ(frames.captures, 3) << "G and F10 in one frame capture once";
    EXPECT_TRUE(fs::exists(shot("ScreenShot-1280X720-2.png")));
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::number), 3);

    // The number carries on from the stored one, and the name follows the screen size.
    eng.preferences().setInt(PrefKeys::number, 41);
    // From here the name reads 640X360 and the width becomes 640 * 3 = 1920, while the number goes
    // from 41 to 42.
    eng.setScreenSize({640.f, 360.f});
    press({'g'});
    ASSERT_TRUE(imageSize(shot("ScreenShot-640X360-41.png"), w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::number), 42);
}

TEST_F(TakeScreenShotTest, ClockKeysStopAndRestartTime) {
    eng.createObject("Tools")->addComponent<takeScreenShot>();
    eng.runFrame();
    press({'r'});
    EXPECT_EQ(eng.time().timeScale(), 0.f) << "a full stop, not the pause's tiny scale";
    press({'t'});
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    // R sets the scale to 0 and T then sets it back to 1 within the same frame, so time keeps
    // running.
    press({'r', 't'});
    EXPECT_EQ(eng.time().timeScale(), 1.f) << "T is tested after R";
}

TEST_F(TakeScreenShotTest, WithoutARendererTheNumberStillRises) {
    eng.createObject("Tools")->addComponent<takeScreenShot>();
    eng.runFrame();
    engine::LogCapture log;
    // This test registers no frame source, so the capture logs one error and leaves no file, yet
    // number 0 is used up.
    press({'g'});
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(eng.preferences().getInt(PrefKeys::number), 1);
    EXPECT_FALSE(fs::exists(shot("ScreenShot-1280X720-0.png")));
}

// The free-roam maps of the garage build carry the tool; the renderer captures the frame when
// one is registered, else the stand-in does.
TEST_F(TakeScreenShotTest, F10InAFreeRoamMapWritesTheFirstNumberedShot) {
    if (!eng.frameSource()) eng.setFrameSource(&frames);
    eng.scenes().setBuild(GarageBuild());
    for (const char* map : {"Desert", "Mountains", "Valley"}) {
        SCOPED_TRACE(map);
        // Together with the removal at the end of the loop, this makes each map write shot 0
        // afresh; a file left by the previous map would let the next one pass without a capture.
        eng.preferences().setInt(PrefKeys::number, 0);
        eng.scenes().openNow(map);
        eng.runFrames(3);
        press({engine::key::F10});
        int w = 0, h = 0;
        ASSERT_TRUE(imageSize(shot("ScreenShot-1280X720-0.png"), w, h));
        EXPECT_EQ(w, 3840);
        EXPECT_EQ(h, 2160);
        fs::remove(shot("ScreenShot-1280X720-0.png"));
    }
}

}  // namespace
