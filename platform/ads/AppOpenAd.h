#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/FullScreenAd.h"

namespace platform {

/// A full-screen ad shown when the application returns to the foreground.
class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

    AppOpenAd(std::string unitId, ResponseInfo responseInfo);

    /// Asks for an ad; the callback receives the ad or nothing, and an error or nothing.
    static void load(const std::string& unitId, const AdRequest& request, LoadCallback done);

    void show();
};

}  // namespace platform
