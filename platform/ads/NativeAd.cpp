/*
 * Builds a native ad from the texts and serial it is given and reports view registrations to the
 * network. The icon's name carries the serial, so ad 3 gets icon-3, while the adchoices logo has
 * the same name in each ad.
 */
#include "platform/ads/NativeAd.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/ads/AdNetwork.h"

namespace platform {

NativeAd::NativeAd(std::string unitId, int serial, std::string headline, std::string callToAction,
                   std::string advertiser)
    : unitId_(std::move(unitId)),
      serial_(serial),
      icon_(engine::makeSprite(fmt::format("icon-{}", serial), 128.f, 128.f)),
      adChoices_(engine::makeSprite("adchoices", 40.f, 40.f)),
      headline_(std::move(headline)),
      callToAction_(std::move(callToAction)),
      advertiser_(std::move(advertiser)) {}

std::string NativeAd::toString() const {
    return fmt::format("native ad {} for {}", serial_, unitId_);
}

// Refused attempts are recorded too, with accepted false, and registering one part twice adds two
// entries. The configuration is read on each call, so the answer can change between calls.
bool NativeAd::registerView(NativeAdView part, engine::Ref<engine::SceneObject> view) {
    AdNetwork& network = AdNetwork::instance();
    const AdFormatConfig& config = network.config(AdFormat::Native);
    bool accepted = config.acceptRegistration &&
                    std::find(config.refusedViews.begin(), config.refusedViews.end(), part) ==
                        config.refusedViews.end();
    network.mutableRecord().registrations.push_back({part, view, accepted});
    return accepted;
}

}  // namespace platform
