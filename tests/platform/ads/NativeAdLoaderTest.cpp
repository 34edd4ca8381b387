/*
 * Checks that native ad loaders answer through the simulated network in the order of their
 * requests, and that views registered on a loaded ad are accepted or refused as configured.
 * request() builds a loader, subscribes to both outcomes and lets the loader go, so the network
 * has to keep it until deliverDue() answers. Answers collect in one shared list, and the latest ad
 * is kept for the registration test.
 */
#include "platform/ads/NativeAdLoader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace platform {
namespace {

class NativeAdLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { network.reset(); }
    void TearDown() override { network.reset(); }

    // Starts a load whose answer is appended to `answers` as "<tag> ad" or "<tag> error: ...".
    void request(const std::string& tag, bool native = true) {
        NativeAdLoader::Builder builder("native");
        if (native) builder.forNativeAd();
        auto loader = builder.build();
        // The tag is captured by value because the callback runs after request() has returned.
        loader->subscribeLoaded([this, tag](NativeAdLoader&, const std::shared_ptr<NativeAd>& ad) {
            answers.push_back(tag + " ad");
            last = ad;
        });
        loader->subscribeFailed([this, tag](NativeAdLoader&, const AdError& error) {
            answers.push_back(tag + " error: " + error.message());
        });
        loader->load(AdRequest{});
        // The caller drops its loader; the answer must still come.
    }

    AdNetwork& network = AdNetwork::instance();
    std::vector<std::string> answers;
    std::shared_ptr<NativeAd> last;
};

TEST_F(NativeAdLoaderTest, LoadersInFlightAnswerInRequestOrder) {
    request("first");
    // Changed between two requests: the first keeps the fill it was made with and the second
    // fails, although all are answered at the same boundary.
    network.config(AdFormat::Native).fill = false;
    network.config(AdFormat::Native).errorText = "No fill.";
    request("second");
    // Never told to expect native ads, this loader reports that as its error, even though the "No
    // fill." setting also applies at this point.
    request("unconfigured", false);
    EXPECT_TRUE(answers.empty());
    network.deliverDue();
    EXPECT_EQ(answers, (std::vector<std::string>{
                           "first ad", "second error: No fill.",
                           "unconfigured error: The loader is not configured for native ads."}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->headlineText(), "Simulated headline");
    EXPECT_TRUE(last->iconTexture());
}

TEST_F(NativeAdLoaderTest, RegistrationsFollowConfigAndAreRecorded) {
    request("ad");
    network.deliverDue();
    ASSERT_TRUE(last);
    AdFormatConfig& config = network.config(AdFormat::Native);
    // The list refuses the icon alone, so the headline is still accepted. Null views are enough
    // here, since the result follows the settings.
    config.refusedViews = {NativeAdView::Icon};
    EXPECT_FALSE(last->registerIconImage(nullptr));
    EXPECT_TRUE(last->registerHeadlineText(nullptr));
    // Turns down the advertiser text too, although it is not on the refused list.
    config.acceptRegistration = false;
    EXPECT_FALSE(last->registerAdvertiserText(nullptr));

    const auto& regs = network.record().registrations;
    // Refused registrations are recorded like accepted ones, in call order: icon, headline,
    // advertiser.
    ASSERT_EQ(regs.size(), 3u);
    EXPECT_EQ(regs[0].part, NativeAdView::Icon);
    EXPECT_FALSE(regs[0].accepted);
    EXPECT_TRUE(regs[1].accepted);
    EXPECT_EQ(regs[2].part, NativeAdView::Advertiser);
}

}  // namespace
}  // namespace platform
