/*
 * Requests a native ad for the pause panel and draws it from onUpdate once the callback has stored
 * it. Without an ad service, or when the result is null, the panel stays hidden.
 */
#include "game/ads/NativeAdPause.h"

#include <utility>

#include "engine/core/Engine.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdDisplay.h"

engine::Ref<NativeAdPause> NativeAdPause::instance;

void NativeAdPause::SetElements(engine::SceneObject* panel, engine::Image* icon,
                                engine::Image* choices, engine::Text* headline,
                                engine::Text* callToAction, engine::Text* advertiser) {
    adNativePanel = panel;
    adIcon = icon;
    adChoices = choices;
    adHeadline = headline;
    adCallToAction = callToAction;
    adAdvertiser = advertiser;
}

void NativeAdPause::onCreate() {
    instance = this;
    if (adNativePanel) adNativePanel->setActive(false);
    adsManager = AdsManager::FindService();
}

void NativeAdPause::onStart() {
    if (!adsManager) return;
    nativeAd = adsManager->nativeAd;
    adsManager->RequestNativeAd(
        [self = engine::Ref<NativeAdPause>(this)](std::shared_ptr<platform::NativeAd> ad) {
            // The panel may have been destroyed by HideNativeAd while the request was still
            // running.
            if (!self) return;
            self->nativeAdLoaded = true;
            self->nativeAd = std::move(ad);
        });
}

void NativeAdPause::onUpdate() {
    if (!nativeAd || !nativeAdLoaded) return;
    nativeAdLoaded = false;
    DisplayNativeAd(*nativeAd, adIcon.get(), adChoices.get(), adHeadline.get(),
                    adCallToAction.get(), adAdvertiser.get());
    if (adNativePanel) adNativePanel->setActive(true);
}

// Final, unlike hiding the loading panel: the component destroys itself, so another ad needs a new
// NativeAdPause. Clearing the flag keeps a pending ad from being drawn should onUpdate run once
// more.
void NativeAdPause::HideNativeAd() {
    nativeAdLoaded = false;
    if (adNativePanel) adNativePanel->setActive(false);
    engine::engine().destroy(this);
}
