/*
 * Follows the same path as RewardedAd, but its loads are counted and configured under the
 * RewardedInterstitial format. The reward passed on is a default AdReward, given when the network
 * closes the ad rather than when it opens.
 */
#include "platform/ads/RewardedInterstitialAd.h"

#include <utility>

namespace platform {

RewardedInterstitialAd::RewardedInterstitialAd(std::string unitId, ResponseInfo responseInfo)
    : FullScreenAd(AdFormat::RewardedInterstitial, std::move(unitId), std::move(responseInfo)) {}

void RewardedInterstitialAd::load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    requestLoad<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, unitId, std::move(done));
}

void RewardedInterstitialAd::show(std::function<void(const AdReward&)> onReward) {
    present([onReward = std::move(onReward)] {
        if (onReward) onReward(AdReward{});
    });
}

}  // namespace platform
