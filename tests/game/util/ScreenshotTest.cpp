/*
 * Checks a tool that saves the screen as one fixed JPEG when F is released, using a fake frame
 * source that counts captures. The fixture points the engine's preferences into a scratch folder,
 * and the picture is expected in a screenshots folder beside them. One test follows the key
 * through press, hold and release; the other opens a mission level and proves that the keys of the
 * numbered screenshot tool do nothing there.
 */
#include "game/util/Screenshot.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GarageBuild.h"
#include "support/FakeFrameSource.h"

namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
protected:
    // Members are built in declaration order: settings() reads scratch while eng is being built,
    // and frames needs eng, so this order must stay.
    testsupport::ScratchFolder scratch{"screenshot-test"};
    engine::Engine eng{settings()};
    testsupport::FakeFrameSource frames{eng};
    fs::path jpeg = scratch.path / "screenshots" / "Screen.jpg";

    engine::EngineSettings settings() const {
        engine::EngineSettings s;
        s.preferencesPath = scratch.path / "prefs.sqlite";
        return s;
    }
};

TEST_F(ScreenshotTest, EachReleaseOfFWritesTheScreenSizedJpeg) {
    eng.setFrameSource(&frames);
    eng.createObject("Tools")->addComponent<Screenshot>();
    eng.runFrame();

    eng.input().setKey('f', true);
    eng.runFrames(5);
    EXPECT_EQ(frames.captures, 0) << "holding F captures nothing";
    eng.input().setKey('f', false);
    eng.runFrame();
    EXPECT_EQ(frames.captures, 1);
    EXPECT_EQ(frames.lastFactor, 1);
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(jpeg.string().c_str(), &w, &h, &channels, 3);
    ASSERT_TRUE(pixels) << "the JPEG opens";
    stbi_image_free(pixels);
    // A capture factor of 1 leaves the picture at the screen's own 1280 by 720.
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);

    eng.runFrames(3);
    eng.input().pressKey('f');
    eng.runFrames(2);
    EXPECT_EQ(frames.captures, 2) << "one capture per release, over the same file";
    EXPECT_EQ(eng.time().timeScale(), 1.f);
}

// A mission level has only this tool: no key there can unfreeze its pause.
TEST_F(ScreenshotTest, AMissionLevelHasOnlyTheScreenKey) {
    // These flags are static and outlive any one engine, so values left by an earlier test must be
    // cleared before the level opens.
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    eng.setFrameSource(&frames);
    eng.scenes().setBuild(GarageBuild());
    eng.scenes().openNow("Level1");
    eng.runFrames(3);
    auto* control = eng.findFirst<GamePlayControl>();
    ASSERT_TRUE(control);
    control->Pause();
    // Keeping the exact scale lets the later checks catch any change to it, not just a full return
    // to 1.
    const float paused = eng.time().timeScale();
    ASSERT_LT(paused, 1e-3f);

    // takeScreenShot reacts to these four keys, so an unchanged scale and zero captures show that
    // the level does not carry it.
    for (int k : {int{'t'}, int{'r'}, int{'g'}, engine::key::F10}) eng.input().pressKey(k);
    eng.runFrames(2);
    EXPECT_EQ(eng.time().timeScale(), paused);
    EXPECT_EQ(frames.captures, 0);

    eng.input().pressKey('f');
    eng.runFrames(2);
    EXPECT_EQ(frames.captures, 1);
    EXPECT_TRUE(fs::exists(jpeg));
    EXPECT_EQ(eng.time().timeScale(), paused);
}

}  // namespace
