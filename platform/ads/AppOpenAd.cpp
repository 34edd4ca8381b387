/*
 * Binds the shared full-screen ad code to the app open format: load forwards to requestLoad with
 * this type, and show presents the ad with a null argument.
 */
#include "platform/ads/AppOpenAd.h"

#include <utility>

namespace platform {

AppOpenAd::AppOpenAd(std::string unitId, ResponseInfo responseInfo)
    : FullScreenAd(AdFormat::AppOpen, std::move(unitId), std::move(responseInfo)) {}

void AppOpenAd::load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    requestLoad<AppOpenAd>(AdFormat::AppOpen, unitId, std::move(done));
}

void AppOpenAd::show() {
    present(nullptr);
}

}  // namespace platform
