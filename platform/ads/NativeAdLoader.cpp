/*
 * Turns a load request into one queued answer for the loader's subscribers. The builder gives the
 * loader a weak pointer to itself; load takes a strong one from it, settles success or failure
 * from the network's configuration at once, and posts a task that creates the ad and calls
 * deliver.
 */
#include "platform/ads/NativeAdLoader.h"

#include <utility>

#include "platform/ads/AdNetwork.h"

namespace platform {

std::shared_ptr<NativeAdLoader> NativeAdLoader::Builder::build() const {
    auto loader = std::make_shared<NativeAdLoader>(unitId_, native_);
    // Held weakly, since a strong pointer to itself would keep the loader alive forever.
    loader->self_ = loader;
    return loader;
}

NativeAdLoader::NativeAdLoader(std::string unitId, bool native)
    : unitId_(std::move(unitId)), native_(native) {}

void NativeAdLoader::load(const AdRequest&) {
    AdNetwork& network = AdNetwork::instance();
    // Counted before the checks below, so failing loads count as well.
    ++network.mutableRecord().loads[formatIndex(AdFormat::Native)];
    const AdFormatConfig& config = network.config(AdFormat::Native);
    std::shared_ptr<NativeAdLoader> self = self_.lock();
    if (!self) return;  // only loaders made by the builder can load
    // Read now, so that another load made while this one is pending does not change this ad's
    // serial.
    int serial = network.record().loadCount(AdFormat::Native);
    std::optional<AdError> error;
    // This check comes first: without forNativeAd the load fails even when the network would fill
    // it.
    if (!native_) {
        error = AdError(0, "The loader is not configured for native ads.");
    } else if (!config.fill) {
        error = AdError(3, config.errorText);
    }
    // A pending answer keeps its loader alive, as a request in flight would.
    network.post(config.loadDelayFrames,
                 [self = std::move(self), serial, error, headline = config.headline,
                  callToAction = config.callToAction, advertiser = config.advertiser] {
                     std::shared_ptr<NativeAd> ad;
                     if (!error) {
                         ad = std::make_shared<NativeAd>(self->unitId_, serial, headline,
                                                         callToAction, advertiser);
                     }
                     self->deliver(ad, error);
                 });
}

// Handler lists are read when the answer arrives, so one subscribed after load but before the
// answer is still called. Handlers run in order of subscription.
void NativeAdLoader::deliver(const std::shared_ptr<NativeAd>& ad,
                             const std::optional<AdError>& error) {
    // Copies: a handler may subscribe more or drop the last outside reference.
    if (error) {
        auto handlers = failed_;
        for (auto& handler : handlers) handler(*this, *error);
    } else {
        auto handlers = loaded_;
        for (auto& handler : handlers) handler(*this, ad);
    }
}

}  // namespace platform
