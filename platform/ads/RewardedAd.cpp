/*
 * Ties the shared full-screen flow to the rewarded format. The caller's reward handler is wrapped
 * for present and runs from finishClose, just before the closed event.
 */
#include "platform/ads/RewardedAd.h"

#include <utility>

namespace platform {

RewardedAd::RewardedAd(std::string unitId, ResponseInfo responseInfo)
    : FullScreenAd(AdFormat::Rewarded, std::move(unitId), std::move(responseInfo)) {}

void RewardedAd::load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    requestLoad<RewardedAd>(AdFormat::Rewarded, unitId, std::move(done));
}

void RewardedAd::show(std::function<void(const AdReward&)> onReward) {
    present([onReward = std::move(onReward)] {
        // present receives a non-empty wrapper even for an empty handler, so emptiness is checked
        // here.
        if (onReward) onReward(AdReward{});
    });
}

}  // namespace platform
