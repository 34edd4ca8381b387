/*
 * Checks how the simulated ad network queues its answers and hands them out at frame boundaries,
 * each call of deliverDue() standing for one boundary. Requests go in through
 * AdNetwork::initialize and InterstitialAd::load, and their callbacks run later, inside
 * deliverDue(). The network is one shared instance, so the fixture resets it around each test to
 * keep settings, counts and pending answers from leaking.
 */
#include "platform/ads/AdNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/ads/InterstitialAd.h"

namespace platform {
namespace {

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override { AdNetwork::instance().reset(); }
    void TearDown() override { AdNetwork::instance().reset(); }
    AdNetwork& network = AdNetwork::instance();
};

TEST_F(AdNetworkTest, LoadAnswersOnlyAtTheBoundaryItsDelayNames) {
    // A delay of n means n silent boundaries and an answer at the next one: with 3, three calls of
    // deliverDue() bring nothing and the fourth answers. Even a delay of 0 waits for the first
    // boundary.
    for (int delay : {0, 1, 3}) {
        SCOPED_TRACE(delay);
        network.reset();
        network.config(AdFormat::Interstitial).loadDelayFrames = delay;
        int answers = 0;
        InterstitialAd::load(
            "unit", AdRequest{},
            [&](std::shared_ptr<InterstitialAd>, std::optional<AdError>) { ++answers; });
        EXPECT_EQ(answers, 0) << "answered inside the call";
        for (int boundary = 0; boundary < delay; ++boundary) network.deliverDue();
        EXPECT_EQ(answers, 0) << "answered early";
        network.deliverDue();
        EXPECT_EQ(answers, 1);
        // One more boundary proves that the answer left the queue once it was given.
        network.deliverDue();
        EXPECT_EQ(answers, 1) << "answered twice";
        EXPECT_EQ(network.record().loadCount(AdFormat::Interstitial), 1);
    }
}

TEST_F(AdNetworkTest, CallbackQueuedWhileDeliveringWaitsForTheNextBoundary) {
    int initialised = 0;
    bool loaded = false;
    AdNetwork::initialize([&] {
        ++initialised;
        // This load is queued while the first deliverDue() is still running. That pass must not
        // pick it up, or a callback that keeps making requests could hold a single boundary
        // forever.
        InterstitialAd::load(
            "unit", AdRequest{},
            [&](std::shared_ptr<InterstitialAd>, std::optional<AdError>) { loaded = true; });
    });
    network.deliverDue();
    EXPECT_EQ(initialised, 1);
    EXPECT_FALSE(loaded);
    network.deliverDue();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(network.record().initializeCalls, 1);
}

TEST_F(AdNetworkTest, LoadAnswerFollowsFillAndErrorSettings) {
    struct Case {
        bool fill;
        bool adAndError;
        bool expectAd;
        bool expectError;
    };
    // Without adAndError, fill alone decides between ad and error. With it, both arrive whatever
    // fill says, so a caller cannot take the presence of an ad as proof that there was no error.
    for (const Case& c : {Case{true, false, true, false}, Case{false, false, false, true},
                          Case{false, true, true, true}, Case{true, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " both " << c.adAndError);
        network.reset();
        AdFormatConfig& config = network.config(AdFormat::Interstitial);
        config.fill = c.fill;
        config.adAndError = c.adAndError;
        config.errorText = "Request timed out.";
        std::shared_ptr<InterstitialAd> ad;
        std::optional<AdError> error;
        InterstitialAd::load("unit", AdRequest{},
                             [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError> e) {
                                 ad = std::move(a);
                                 error = std::move(e);
                             });
        // Settings apply to requests already made, not to their answers.
        config = {};
        // The config reference points at the network's own settings, so they are back at their
        // defaults by now. The expected results hold because the request took its settings when
        // load() was called.
        network.deliverDue();
        EXPECT_EQ(ad != nullptr, c.expectAd);
        ASSERT_EQ(error.has_value(), c.expectError);
        if (error) {
            EXPECT_EQ(error->message(), "Request timed out.");
        }
        if (ad) {
            EXPECT_EQ(ad->unitId(), "unit");
        }
    }
}

TEST_F(AdNetworkTest, ResetDropsPendingAnswers) {
    bool answered = false;
    AdNetwork::initialize([&] { answered = true; });
    // Drops the queued callback and clears the record as well, which is why the count of
    // initialize calls is 0 again.
    network.reset();
    network.deliverDue();
    EXPECT_FALSE(answered);
    EXPECT_EQ(network.record().initializeCalls, 0);
}

}  // namespace
}  // namespace platform
