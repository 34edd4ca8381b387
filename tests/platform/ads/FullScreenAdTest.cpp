/*
 * Checks the life of full-screen ads on the simulated network: load, show, events and close. An ad
 * takes the screen as soon as show() succeeds, while its opened, closed and failed events wait for
 * the next deliverDue(). The fixture's loaded() fetches an ad, and watch() writes its events into
 * one shared list whose order the tests compare. Across the ad formats used here, the network has
 * a single screen, so a second ad cannot open over the first.
 */
#include "platform/ads/FullScreenAd.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AppOpenAd.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"

namespace platform {
namespace {

class FullScreenAdTest : public ::testing::Test {
protected:
    void SetUp() override { network.reset(); }
    void TearDown() override { network.reset(); }

    // Delivers one boundary before returning, so the callback writes to the local result while it
    // still exists. Use it with loads that answer at the next boundary; a longer delay would
    // return null and leave a callback pointing at a dead variable.
    template <typename Ad>
    std::shared_ptr<Ad> loaded() {
        std::shared_ptr<Ad> result;
        Ad::load("unit", AdRequest{},
                 [&](std::shared_ptr<Ad> ad, std::optional<AdError>) { result = std::move(ad); });
        network.deliverDue();
        return result;
    }

    // Records every event of the ad as a line.
    void watch(FullScreenAd& ad) {
        ad.onOpened([this] { events.push_back("opened"); });
        ad.onClosed([this] { events.push_back("closed"); });
        ad.onFailedToOpen([this](const AdError& e) { events.push_back("failed: " + e.message()); });
    }

    AdNetwork& network = AdNetwork::instance();
    std::vector<std::string> events;
};

TEST_F(FullScreenAdTest, ShownAdStaysUpUntilClosedAndEventsWaitForBoundaries) {
    auto ad = loaded<InterstitialAd>();
    ASSERT_TRUE(ad);
    watch(*ad);
    ASSERT_TRUE(ad->canShow());
    ad->show();
    EXPECT_TRUE(events.empty());
    // The screen is taken inside show() itself, although the opened event has not been delivered
    // yet.
    EXPECT_EQ(network.onScreen(), ad);
    EXPECT_FALSE(ad->canShow()) << "an ad is shown once";
    // Five boundaries bring a single opened event and do not close the ad, since no closing time
    // is set.
    for (int i = 0; i < 5; ++i) network.deliverDue();
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    EXPECT_EQ(network.onScreen(), ad);

    EXPECT_TRUE(network.closeFullScreen());
    // The ad was closed by the call above, but its closed event waits for the following boundary.
    EXPECT_EQ(events.size(), 1u);
    network.deliverDue();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_EQ(network.onScreen(), nullptr);
    EXPECT_FALSE(network.closeFullScreen());
    EXPECT_EQ(network.record().shown, std::vector<AdFormat>{AdFormat::Interstitial});
}

TEST_F(FullScreenAdTest, ShowThatCannotOpenReportsFailedToOpen) {
    struct Case {
        const char* name;
        bool canShow;
        const char* openError;
        const char* expected;
    };
    for (const Case& c : {Case{"refused", false, "", "failed: The ad is not ready."},
                          Case{"open error", true, "Internal error.", "failed: Internal error."}}) {
        SCOPED_TRACE(c.name);
        network.reset();
        events.clear();
        auto ad = loaded<AppOpenAd>();
        watch(*ad);
        // Set after the ad was loaded, which works because show() looks at these settings when it
        // is called, unlike load settings, which belong to the request.
        network.config(AdFormat::AppOpen).canShow = c.canShow;
        network.config(AdFormat::AppOpen).openErrorText = c.openError;
        ad->show();
        network.deliverDue();
        EXPECT_EQ(events, std::vector<std::string>{c.expected});
        // A show that fails must leave the screen free and must not be recorded as shown.
        EXPECT_EQ(network.onScreen(), nullptr);
        EXPECT_TRUE(network.record().shown.empty());
    }
}

TEST_F(FullScreenAdTest, SecondAdCannotOpenOverTheFirst) {
    auto first = loaded<InterstitialAd>();
    auto second = loaded<RewardedInterstitialAd>();
    // The first ad is not watched, so its own opened event stays out of the list and the failure
    // of the second stands alone.
    watch(*second);
    first->show();
    second->show([](const AdReward&) {});
    network.deliverDue();
    EXPECT_EQ(events,
              std::vector<std::string>{"failed: Another full-screen ad is already showing."});
    EXPECT_EQ(network.onScreen(), first);
}

TEST_F(FullScreenAdTest, RewardArrivesBeforeClosed) {
    auto ad = loaded<RewardedAd>();
    watch(*ad);
    ad->show([this](const AdReward& reward) {
        events.push_back("reward " + std::to_string(reward.amount));
    });
    network.deliverDue();
    network.closeFullScreen();
    network.deliverDue();
    // The reward must come ahead of closed, so a closed handler can already count on it. The test
    // fixes this order, not the boundary at which the reward arrives.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "reward 1", "closed"}));
}

TEST_F(FullScreenAdTest, ClosesItselfAfterConfiguredRealTime) {
    double now = 100.0;
    network.setClock([&] { return now; });
    network.config(AdFormat::Interstitial).closeAfterSeconds = 5.0;
    auto ad = loaded<InterstitialAd>();
    watch(*ad);
    ad->show();
    // Shown at 100 with a limit of 5, the ad is still up at 104.9. At 105.0 the limit is reached
    // exactly, and the same boundary closes it and delivers the event.
    now = 104.9;
    network.deliverDue();
    EXPECT_EQ(events, std::vector<std::string>{"opened"});
    now = 105.0;
    network.deliverDue();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    EXPECT_EQ(network.onScreen(), nullptr);
}

TEST_F(FullScreenAdTest, DestroyingInsideItsOwnHandlerIsSafeAndSilencesIt) {
    // Callers reload in the closed handler, which destroys the ad whose handler runs.
    std::shared_ptr<InterstitialAd> held = loaded<InterstitialAd>();
    int closed = 0;
    // The handler destroys the ad and gives up the caller's last reference while it is itself
    // running, so the network has to keep both the ad and the handler alive until the call
    // returns.
    held->onClosed([&] {
        ++closed;
        held->destroy();
        held.reset();
    });
    held->show();
    network.closeFullScreen();
    network.deliverDue();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(held, nullptr);

    auto other = loaded<InterstitialAd>();
    watch(*other);
    other->show();
    // The opened event is already queued here. Destroying the ad must drop that event and free the
    // screen without reporting closed.
    other->destroy();
    network.deliverDue();
    EXPECT_TRUE(events.empty()) << "a destroyed ad reports nothing";
    EXPECT_EQ(network.onScreen(), nullptr);
    EXPECT_FALSE(other->canShow());
}

}  // namespace
}  // namespace platform
