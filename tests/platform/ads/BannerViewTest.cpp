/*
 * Checks when a banner counts as visible on the simulated network: not at load(), but at the
 * boundary that delivers a filled answer, and until it is hidden or destroyed. The tests watch
 * this through the shared network's visibleBanners(), which the fixture resets around each test.
 */
#include "platform/ads/BannerView.h"

#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"

namespace platform {
namespace {

class BannerViewTest : public ::testing::Test {
protected:
    void SetUp() override { network.reset(); }
    void TearDown() override { network.reset(); }
    AdNetwork& network = AdNetwork::instance();
};

TEST_F(BannerViewTest, AppearsWhenItsLoadFillsAndGoesOnHideOrDestroy) {
    auto banner = BannerView::create("banner", AdSize::standardBanner(), AdPosition::Top);
    banner->load(AdRequest{});
    EXPECT_EQ(network.visibleBanners(), 0);
    network.deliverDue();
    EXPECT_EQ(network.visibleBanners(), 1);
    EXPECT_EQ(banner->size().width, 320);
    EXPECT_EQ(banner->size().height, 50);

    banner->hide();
    EXPECT_EQ(network.visibleBanners(), 0);
    banner->destroy();
    EXPECT_TRUE(banner->isDestroyed());
    EXPECT_EQ(network.record().bannersCreated, 1);
    EXPECT_EQ(network.record().loadCount(AdFormat::Banner), 1);
}

TEST_F(BannerViewTest, UnfilledOrDestroyedBeforeAnswerStaysOff) {
    network.config(AdFormat::Banner).fill = false;
    auto unfilled = BannerView::create("banner", AdSize::standardBanner(), AdPosition::Top);
    unfilled->load(AdRequest{});
    // The first request keeps the no-fill setting it was made with. Turning fill back on gives the
    // second banner a load that would succeed, so its destruction is what keeps it off the screen.
    network.config(AdFormat::Banner).fill = true;
    auto early = BannerView::create("banner", AdSize::standardBanner(), AdPosition::Top);
    early->load(AdRequest{});
    early->destroy();
    network.deliverDue();
    EXPECT_EQ(network.visibleBanners(), 0);
    EXPECT_FALSE(early->isLoaded());
}

TEST_F(BannerViewTest, DroppedButNotDestroyedBannerStaysOnScreen) {
    // The network owns a banner until it is destroyed, as the screen would.
    BannerView::create("banner", AdSize::standardBanner(), AdPosition::Top)->load(AdRequest{});
    // No handle to the banner is left by now, yet its load must still be answered and put it on
    // screen.
    network.deliverDue();
    EXPECT_EQ(network.visibleBanners(), 1);
}

}  // namespace
}  // namespace platform
