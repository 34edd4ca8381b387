/*
 * Ties the shared full-screen flow to the interstitial format. Showing passes present no reward
 * callback, so finishClose goes straight to the closed event.
 */
#include "platform/ads/InterstitialAd.h"

#include <utility>

namespace platform {

InterstitialAd::InterstitialAd(std::string unitId, ResponseInfo responseInfo)
    : FullScreenAd(AdFormat::Interstitial, std::move(unitId), std::move(responseInfo)) {}

void InterstitialAd::load(const std::string& unitId, const AdRequest&, LoadCallback done) {
    requestLoad<InterstitialAd>(AdFormat::Interstitial, unitId, std::move(done));
}

void InterstitialAd::show() {
    present(nullptr);
}

}  // namespace platform
