/*
 * Puts the full-screen test ad over rendered frames and reads pixels back to see that it covers
 * the picture and leaves it again. An ad reaches the screen through the AdNetwork singleton in a
 * fixed order: load, deliver what is due, then show. The overlay is set on the renderer as a
 * record callback, and presses are handed to it directly instead of through the input system.
 */
#include "platform/adsview/AdTestOverlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/window/Display.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/InterstitialAd.h"
#include "support/RenderPixels.h"

namespace {

using platform::AdNetwork;

class AdTestOverlayTest : public ::testing::Test {
protected:
    // The network is shared by the whole process, so an ad left up by one test would break the
    // next one that expects an empty screen.
    void SetUp() override { AdNetwork::instance().reset(); }
    void TearDown() override { AdNetwork::instance().reset(); }

    // The load callback fills the local ad, so deliverDue() has to come before it is read. The
    // result is null when no ad was delivered.
    std::shared_ptr<platform::InterstitialAd> showInterstitial() {
        std::shared_ptr<platform::InterstitialAd> ad;
        platform::InterstitialAd::load(
            "unit", platform::AdRequest{},
            [&](std::shared_ptr<platform::InterstitialAd> a, auto) { ad = a; });
        AdNetwork::instance().deliverDue();
        if (ad) ad->show();
        return ad;
    }
};

TEST_F(AdTestOverlayTest, AShownFullScreenAdCoversTheFrameUntilItsCloseControlIsPressed) {
    engine::Engine eng;
    engine::Display display{eng};
    ASSERT_TRUE(display.open({"t", 400, 300})) << test::RenderEnvironment();
    display.renderer()->setOverlay(platform::AdTestOverlay::Record);
    const engine::Vec2 screen{400.f, 300.f};
    eng.runFrames(1);
    engine::CapturedImage clear;
    ASSERT_TRUE(eng.frameSource()->captureFrame(1, clear));

    ASSERT_TRUE(showInterstitial());
    ASSERT_TRUE(AdNetwork::instance().onScreen());
    eng.runFrames(1);
    engine::CapturedImage covered;
    ASSERT_TRUE(eng.frameSource()->captureFrame(1, covered));
    // Dark all over, the red close control in the top-right corner, the marking in white.
    EXPECT_TRUE(test::Near(test::PixelAt(covered, 20, 280), {26, 26, 33}, 12))
        << test::Describe(covered, 20, 280);
    EXPECT_TRUE(test::Near(test::PixelAt(covered, 340, 30), {204, 51, 51}, 12))
        << test::Describe(covered, 340, 30);
    EXPECT_GT(test::CountNear(covered, 0, 100, 400, 200, {255, 255, 255}, 40), 50);

    // A press elsewhere leaves it up; one on the close control closes it.
    EXPECT_FALSE(platform::AdTestOverlay::Press(screen, {200.f, 150.f}));
    // Press() counts y upwards while PixelAt() counts it downwards, so 300 - 40 = 260 lies 40
    // below the top edge, in the corner sampled above.
    EXPECT_TRUE(platform::AdTestOverlay::Press(screen, {360.f, 300.f - 40.f}));
    AdNetwork::instance().deliverDue();
    EXPECT_FALSE(AdNetwork::instance().onScreen());
    eng.runFrames(1);
    engine::CapturedImage after;
    ASSERT_TRUE(eng.frameSource()->captureFrame(1, after));
    // Compared with the frame taken before the ad, so the check does not depend on a fixed
    // background colour.
    EXPECT_TRUE(test::Near(test::PixelAt(after, 20, 280), test::PixelAt(clear, 20, 280), 4));
}

TEST_F(AdTestOverlayTest, NothingOnScreenRecordsNothing) {
    std::vector<engine::GuiCommand> out;
    platform::AdTestOverlay::Record({1280.f, 720.f}, out);
    EXPECT_TRUE(out.empty());
    // This point is 40 in from the right and top edges, the same offsets that close a shown ad in
    // the test above.
    EXPECT_FALSE(platform::AdTestOverlay::Press({1280.f, 720.f}, {1240.f, 680.f}));
}

}  // namespace
