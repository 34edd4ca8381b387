/*
 * Holds the texts and sprites of one native ad and gives the game a registration call for each
 * part. The getters return what the constructor stored. The register calls go through registerView
 * with the matching NativeAdView value, and the network's configuration decides the answer. The ad
 * itself keeps no note of registered views, so their order does not matter to it.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "platform/ads/NativeAdView.h"

namespace engine {
class SceneObject;
}

namespace platform {

/// A native ad: parts that the game lays out itself. The game registers the interface
/// element that shows each part by its scene object.
class NativeAd {
public:
    NativeAd(std::string unitId, int serial, std::string headline, std::string callToAction,
             std::string advertiser);
    // Not copyable: the loader makes one object for a filled load and hands that same object to
    // its subscribers.
    NativeAd(const NativeAd&) = delete;
    NativeAd& operator=(const NativeAd&) = delete;

    engine::SpritePtr iconTexture() const { return icon_; }
    engine::SpritePtr adChoicesLogoTexture() const { return adChoices_; }
    // The text getters return references into this ad, so copy a text that must outlive it.
    const std::string& headlineText() const { return headline_; }
    const std::string& callToActionText() const { return callToAction_; }
    const std::string& advertiserText() const { return advertiser_; }

    /// Each answers true when the network accepted the view.
    bool registerIconImage(engine::Ref<engine::SceneObject> view) {
        return registerView(NativeAdView::Icon, view);
    }
    bool registerAdChoicesLogo(engine::Ref<engine::SceneObject> view) {
        return registerView(NativeAdView::AdChoicesLogo, view);
    }
    bool registerHeadlineText(engine::Ref<engine::SceneObject> view) {
        return registerView(NativeAdView::Headline, view);
    }
    bool registerCallToAction(engine::Ref<engine::SceneObject> view) {
        return registerView(NativeAdView::CallToAction, view);
    }
    bool registerAdvertiserText(engine::Ref<engine::SceneObject> view) {
        return registerView(NativeAdView::Advertiser, view);
    }

    const std::string& unitId() const { return unitId_; }
    int serial() const { return serial_; }
    std::string toString() const;

private:
    bool registerView(NativeAdView part, engine::Ref<engine::SceneObject> view);

    std::string unitId_;
    // The loader passes in the native load count it read when the ad was requested.
    int serial_ = 0;
    engine::SpritePtr icon_;
    engine::SpritePtr adChoices_;
    std::string headline_;
    std::string callToAction_;
    std::string advertiser_;
};

}  // namespace platform
