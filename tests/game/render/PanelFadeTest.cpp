#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PanelGroup.h"
#include "engine/window/Display.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "support/LevelUi.h"
#include "support/RenderPixels.h"
#include "support/SdlMouse.h"

// The garage family's panels fade in and out over the panels file's 0.25 s, as drawn in a
// window frame by frame on the headless clock (15 frames of 1/60 s), also while the level is
// frozen behind its pause panel.
namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kScale = kWidth / 1280.f;
constexpr int kFadeFrames = 15;

struct Box {
    int x0, y0, x1, y1;  // window pixels, rows from the top
};

/// A box of `size` layout units around layout point (x, y), counted from the screen's centre
/// (x to the right) and from its bottom (y up).
Box LayoutBox(float x, float y, float size = 8.f) {
    const int cx = static_cast<int>(kWidth / 2 + x * kScale);
    const int cy = static_cast<int>(kHeight - y * kScale);
    const int h = static_cast<int>(size * kScale / 2.f);
    return {cx - h, cy - h, cx + h, cy + h};
}

/// How much of `whole` over `bare` the frame shows in the box: 0 where the panel is undrawn,
/// 1 where it is drawn at full alpha (a least-squares fit over the box's pixels).
float DrawnAlpha(const engine::CapturedImage& frame, const engine::CapturedImage& bare,
                 const engine::CapturedImage& whole, const Box& box) {
    double along = 0.0, length = 0.0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const test::Rgb p = test::PixelAt(frame, x, y), b = test::PixelAt(bare, x, y),
                            w = test::PixelAt(whole, x, y);
            const int d[3] = {w.r - b.r, w.g - b.g, w.b - b.b};
            const int e[3] = {p.r - b.r, p.g - b.g, p.b - b.b};
            for (int i = 0; i < 3; ++i) {
                along += d[i] * e[i];
                length += d[i] * d[i];
            }
        }
    return length > 0.0 ? static_cast<float>(along / length) : -1.f;
}

class PanelFade : public ::testing::Test {
protected:
    void SetUp() override {
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        InstallGameServices(eng, AdPlayback::SelfClosing);
        engine::WindowSettings window;
        window.width = kWidth;
        window.height = kHeight;
        opened = display.open(window, {DM_ASSETS_DIR});
    }

    void Frame() {
        display.pumpEvents();
        eng.runFrame();
    }
    engine::CapturedImage Capture() {
        engine::CapturedImage image;
        EXPECT_TRUE(eng.frameSource()->captureFrame(1, image));
        return image;
    }
    bool TakesInput(const char* panel) { return testsupport::PanelTakesInput(eng, panel); }
    /// A press and release at layout point (x, y) (from the centre, from the bottom), one
    /// frame each, through the window's pointer events.
    void Press(float x, float y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            test::PushMouseButton(type, static_cast<int>(kWidth / 2 + x * kScale),
                                  static_cast<int>(kHeight - y * kScale));
            Frame();
        }
    }
    /// The frames from the one in which `panel` came to take input, then `kFadeFrames` + 5.
    std::vector<engine::CapturedImage> FadeFrames(const char* panel) {
        std::vector<engine::CapturedImage> frames;
        if (!TakesInput(panel)) return frames;
        frames.push_back(Capture());
        for (int i = 0; i < kFadeFrames + 5; ++i) {
            Frame();
            frames.push_back(Capture());
        }
        return frames;
    }
    /// Each frame's drawn alpha is the fade's share of 0.25 s, rising (or falling), then stays.
    static void ExpectFade(const std::vector<float>& alphas, bool rising, const char* what) {
        ASSERT_EQ(alphas.size(), static_cast<std::size_t>(kFadeFrames + 6)) << what;
        for (std::size_t i = 0; i < alphas.size(); ++i) {
            const float share = std::min(1.f, static_cast<float>(i) / kFadeFrames);
            const float expected = rising ? share : 1.f - share;
            EXPECT_NEAR(alphas[i], expected, 0.08f) << what << ", frame " << i << " of the fade";
        }
    }

    engine::Engine eng;
    engine::Display display{eng};
    bool opened = false;
};

TEST_F(PanelFade, PlayFadesTheMainPanelOutAndTheLevelListInOverAQuarterSecond) {
    ASSERT_TRUE(opened) << test::RenderEnvironment();
    eng.scenes().openNow("MainMenu");
    // Past the consent form, which closes itself after half a second.
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_TRUE(TakesInput("MainPanel"));
    const engine::CapturedImage menu = Capture();

    Press(0.f, 360.f);  // the play button at the centre
    const std::vector<engine::CapturedImage> frames = FadeFrames("LevelsPanel");
    ASSERT_FALSE(frames.empty()) << "Play opens the level list";
    EXPECT_FALSE(TakesInput("MainPanel")) << "a hidden panel stops taking input at once";
    const engine::CapturedImage& list = frames.back();

    // The left ends (their labels sit in the middle) of the main panel's free-roam button and
    // the list's start button: places where the other panel draws nothing.
    const Box roam = LayoutBox(-120.f, 270.f), start = LayoutBox(-120.f, 70.f);
    std::vector<float> out, in;
    for (const engine::CapturedImage& f : frames) {
        out.push_back(DrawnAlpha(f, list, menu, roam));
        in.push_back(DrawnAlpha(f, menu, list, start));
    }
    // From full alpha at once: the buttons of a panel that stopped taking input keep their look
    // while it fades (no greyed frame first).
    ExpectFade(out, false, "the main panel's free-roam button");
    ExpectFade(in, true, "the level list's start button");
}

TEST_F(PanelFade, ThePausePanelFadesInWhileTheLevelIsFrozenAndOutOnResume) {
    ASSERT_TRUE(opened) << test::RenderEnvironment();
    eng.preferences().setInt("Car", 1);
    eng.scenes().openNow("Level1");
    for (int i = 0; i < 60; ++i) Frame();
    ASSERT_TRUE(TakesInput("GameplayPanel"));
    const engine::CapturedImage playing = Capture();

    Press(640.f - 50.f, 720.f - 50.f);  // the pause button, top right
    EXPECT_LE(eng.time().timeScale(), 1e-7f) << "the level is frozen";
    const std::vector<engine::CapturedImage> shown = FadeFrames("PausePanel");
    ASSERT_FALSE(shown.empty()) << "the pause button opens the pause panel";
    EXPECT_LE(eng.time().timeScale(), 1e-7f) << "still frozen once the fade is done";
    const engine::CapturedImage& paused = shown.back();

    // The panel's dimming over the frozen view, where the play panel draws nothing.
    const Box dim = LayoutBox(-400.f, 400.f, 16.f);
    std::vector<float> in;
    for (const engine::CapturedImage& f : shown) in.push_back(DrawnAlpha(f, playing, paused, dim));
    ExpectFade(in, true, "the pause panel's dimming");

    Press(0.f, 360.f + 120.f);  // resume
    const std::vector<engine::CapturedImage> resumed = FadeFrames("GameplayPanel");
    ASSERT_FALSE(resumed.empty()) << "resume shows the play panel again";
    EXPECT_EQ(eng.time().timeScale(), 1.f);
    std::vector<float> out;
    for (std::size_t i = 0; i < resumed.size(); ++i)
        out.push_back(DrawnAlpha(resumed[i], playing, paused, dim));
    ExpectFade(out, false, "the pause panel's dimming");
}

}  // namespace
