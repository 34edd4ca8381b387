/*
 * Holds the loading screen until a native ad result arrives or a timeout passes, then starts a
 * single FakeLoading run that ends by activating the loaded scene. The ad callback only stores the
 * result and sets nativeAdLoaded; onUpdate does the drawing.
 */
#include "game/ads/NativeAdLoading.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdDisplay.h"
#include "game/state/KivLoadScreen.h"

engine::Ref<NativeAdLoading> NativeAdLoading::instance;

void NativeAdLoading::SetElements(engine::SceneObject* panel, engine::Image* icon,
                                  engine::Image* choices, engine::Text* headline,
                                  engine::Text* callToAction, engine::Text* advertiser) {
    adNativePanel = panel;
    adIcon = icon;
    adChoices = choices;
    adHeadline = headline;
    adCallToAction = callToAction;
    adAdvertiser = advertiser;
}

void NativeAdLoading::onCreate() {
    instance = this;
    if (adNativePanel) adNativePanel->setActive(false);
    adsManager = AdsManager::FindService();
}

// Without a service no result can come, so loading goes on at once. Otherwise a result at 2
// seconds starts FakeLoading then, and silence starts it at 5, with its own 3 second wait on top.
void NativeAdLoading::onStart() {
    if (!adsManager) {
        BeginFakeLoading();
        return;
    }
    nativeAd = adsManager->nativeAd;
    adsManager->RequestNativeAd(
        [self = engine::Ref<NativeAdLoading>(this)](std::shared_ptr<platform::NativeAd> ad) {
            if (self) self->OnNativeResult(std::move(ad));
        });
    invoke(&NativeAdLoading::NativeResultOverdue, kResultTimeout);
    try {
        if (AdsManager::instance) AdsManager::instance->DestroyBannerTop();
    } catch (const std::exception&) {
        engine::Log::error("error adsmanager not loaded");
    }
}

// A null ad also counts as a result: the panel stays hidden and loading proceeds. A result after
// the timeout can still be displayed, but fakeLoadingStarted_ stops a second run.
void NativeAdLoading::OnNativeResult(std::shared_ptr<platform::NativeAd> ad) {
    cancelInvoke(&NativeAdLoading::NativeResultOverdue);
    nativeAdLoaded = true;
    nativeAd = std::move(ad);
    BeginFakeLoading();
}

void NativeAdLoading::NativeResultOverdue() {
    if (fakeLoadingStarted_) return;
    engine::Log::info("Native ad result did not arrive; loading goes on.");
    BeginFakeLoading();
}

void NativeAdLoading::BeginFakeLoading() {
    if (fakeLoadingStarted_) return;
    fakeLoadingStarted_ = true;
    startRoutine(FakeLoading());
}

engine::Routine NativeAdLoading::FakeLoading() {
    try {
        if (AdsManager::instance) AdsManager::instance->showInterstitial();
    } catch (const std::exception&) {
        engine::Log::error("error adsmanager not loaded");
    }
    // Scaled time: with an interstitial up (time scale 0) the wait starts once it closes.
    co_await engine::WaitSeconds{3.f};
    if (auto loader = KivLoadScreen::Instance()) {
        loader->ActivateScene();
    } else {
        engine::Log::error("NativeAdLoading: no scene loader to activate the loaded scene");
    }
}

void NativeAdLoading::onUpdate() {
    if (!nativeAd || !nativeAdLoaded) return;
    // Cleared first so that each ad is drawn once, not on every frame.
    nativeAdLoaded = false;
    DisplayNativeAd(*nativeAd, adIcon.get(), adChoices.get(), adHeadline.get(),
                    adCallToAction.get(), adAdvertiser.get());
    if (adNativePanel) adNativePanel->setActive(true);
}

// Dropping both the flag and the ad keeps one that has arrived but is not yet drawn from reopening
// the panel.
void NativeAdLoading::HideNativeAd() {
    nativeAdLoaded = false;
    nativeAd.reset();
    if (adNativePanel) adNativePanel->setActive(false);
}
