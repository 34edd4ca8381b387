#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdImage.h"
#include "platform/ads/NativeAdView.h"

namespace platform {

/// A native ad: parts that the game lays out itself. The game registers the interface
/// element that shows each part; views are named by their scene object's id.
class NativeAd {
public:
    NativeAd(std::string unitId, int serial, std::string headline, std::string callToAction,
             std::string advertiser);
    NativeAd(const NativeAd&) = delete;
    NativeAd& operator=(const NativeAd&) = delete;

    std::shared_ptr<const AdImage> iconTexture() const { return icon_; }
    std::shared_ptr<const AdImage> adChoicesLogoTexture() const { return adChoices_; }
    const std::string& headlineText() const { return headline_; }
    const std::string& callToActionText() const { return callToAction_; }
    const std::string& advertiserText() const { return advertiser_; }

    /// Each answers true when the network accepted the view.
    bool registerIconImage(std::uint64_t viewId) {
        return registerView(NativeAdView::Icon, viewId);
    }
    bool registerAdChoicesLogo(std::uint64_t viewId) {
        return registerView(NativeAdView::AdChoicesLogo, viewId);
    }
    bool registerHeadlineText(std::uint64_t viewId) {
        return registerView(NativeAdView::Headline, viewId);
    }
    bool registerCallToAction(std::uint64_t viewId) {
        return registerView(NativeAdView::CallToAction, viewId);
    }
    bool registerAdvertiserText(std::uint64_t viewId) {
        return registerView(NativeAdView::Advertiser, viewId);
    }

    const std::string& unitId() const { return unitId_; }
    int serial() const { return serial_; }
    std::string toString() const;

private:
    bool registerView(NativeAdView view, std::uint64_t viewId);

    std::string unitId_;
    int serial_ = 0;
    std::shared_ptr<const AdImage> icon_;
    std::shared_ptr<const AdImage> adChoices_;
    std::string headline_;
    std::string callToAction_;
    std::string advertiser_;
};

}  // namespace platform
