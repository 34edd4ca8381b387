/*
 * Keeps a banner's state in flags that isVisible combines, so one hidden before its load fills
 * stays unseen. The network shares ownership from create until destroy.
 */
#include "platform/ads/BannerView.h"

#include <utility>

#include "platform/ads/AdNetwork.h"

namespace platform {

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::create(std::string unitId, AdSize size,
                                               AdPosition position) {
    auto banner = std::make_shared<BannerView>(std::move(unitId), size, position);
    // Weak, because a shared reference to itself would keep the banner alive forever. The callback
    // in load needs it to find the banner.
    banner->self_ = banner;
    AdNetwork::instance().addBanner(banner);
    return banner;
}

void BannerView::load(const AdRequest&) {
    AdNetwork& network = AdNetwork::instance();
    ++network.mutableRecord().loads[formatIndex(AdFormat::Banner)];
    const AdFormatConfig& config = network.config(AdFormat::Banner);
    // Decided at the request; an answer with both ad and error counts as no fill.
    bool fills = config.fill && !config.adAndError;
    network.post(config.loadDelayFrames, [weak = self_, fills] {
        auto banner = weak.lock();
        if (banner && fills && !banner->destroyed_) banner->loaded_ = true;
    });
}

void BannerView::hide() {
    hidden_ = true;
}

void BannerView::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Kept last: this may release the final reference and delete the banner.
    AdNetwork::instance().removeBanner(this);
}

}  // namespace platform
