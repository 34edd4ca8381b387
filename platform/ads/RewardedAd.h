#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/AdReward.h"
#include "platform/ads/FullScreenAd.h"

namespace platform {

/// A full-screen ad that grants a reward once watched.
class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

    RewardedAd(std::string unitId, ResponseInfo responseInfo);

    /// Asks for an ad; the callback receives the ad or nothing, and an error or nothing.
    static void load(const std::string& unitId, const AdRequest& request, LoadCallback done);

    /// Shows the ad; onReward runs when the user has earned the reward.
    void show(std::function<void(const AdReward&)> onReward);
};

}  // namespace platform
