#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/ui/PanelGroup.h"
#include "engine/window/Display.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GameServices.h"
#include "support/LevelUi.h"
#include "support/RenderPixels.h"
#include "support/SdlMouse.h"

namespace {

bool ButtonGreen(test::Rgb c) {
    // The play button's (0.16, 0.62, 0.3) over the sky.
    return c.g > 130 && c.g > c.r + 60 && c.g > c.b + 40;
}

// In a window of another size than the layout's 1280 x 720, the main menu is drawn scaled
// by min(w / 1280, h / 720) and a press at an element's scaled place reaches it.
class MenuInAWindow : public ::testing::TestWithParam<int> {};

TEST_P(MenuInAWindow, ButtonsAreDrawnAndPressedAtTheirScaledPlaces) {
    const int width = GetParam();
    const int height = width * 9 / 16;
    const float scale = static_cast<float>(width) / 1280.f;
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    engine::Engine eng;
    InstallGameServices(eng, AdPlayback::SelfClosing);
    engine::Display display{eng};
    engine::WindowSettings window;
    window.width = width;
    window.height = height;
    ASSERT_TRUE(display.open(window, {DM_ASSETS_DIR})) << test::RenderEnvironment();
    eng.scenes().openNow("MainMenu");
    // Past the consent form, which closes itself after half a second.
    for (int i = 0; i < 60; ++i) {
        display.pumpEvents();
        eng.runFrame();
    }
    auto shown = [&](const char* panel) { return testsupport::PanelTakesInput(eng, panel); };
    ASSERT_TRUE(shown("MainPanel"));

    // The play button, 320 x 76 at the centre, spans 320 * scale pixels.
    engine::CapturedImage image;
    ASSERT_TRUE(eng.frameSource()->captureFrame(1, image));
    const int cx = width / 2, cy = height / 2;
    const int half = static_cast<int>(160.f * scale);
    EXPECT_TRUE(ButtonGreen(test::PixelAt(image, cx - half + 3, cy)))
        << test::Describe(image, cx - half + 3, cy);
    EXPECT_TRUE(ButtonGreen(test::PixelAt(image, cx + half - 3, cy)))
        << test::Describe(image, cx + half - 3, cy);
    EXPECT_FALSE(ButtonGreen(test::PixelAt(image, cx - half - 4, cy)))
        << test::Describe(image, cx - half - 4, cy);
    EXPECT_FALSE(ButtonGreen(test::PixelAt(image, cx + half + 4, cy)))
        << test::Describe(image, cx + half + 4, cy);

    // The free-roam button, 90 units below the centre and 64 high: a press on the part that
    // an unscaled layout would not cover (its top in a small window, its bottom in a large
    // one) takes the click.
    const float below = scale < 1.f ? 90.f - 24.f : 90.f + 24.f;
    const int y = cy + static_cast<int>(below * scale);  // window rows from the top
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        test::PushMouseButton(type, cx, y);
        display.pumpEvents();
        eng.runFrame();
    }
    eng.runFrames(2);
    EXPECT_TRUE(shown("CarPanel")) << "free roam goes to the garage first";
    EXPECT_FALSE(shown("MainPanel"));
}

INSTANTIATE_TEST_SUITE_P(Widths, MenuInAWindow, ::testing::Values(800, 1920),
                         [](const auto& p) { return std::to_string(p.param) + "wide"; });

}  // namespace
