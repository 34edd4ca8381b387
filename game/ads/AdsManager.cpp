/*
 * Takes the game's ads from the consent step through SDK start and first loads into a cycle: a
 * full-screen ad is loaded, shown on request and, once it closes or fails to open, replaced by a
 * new request. Requesting an ad empties its field until a load succeeds, so the show methods test
 * both the field and canShow. ShowingInterstitial ties the show methods and close handlers to
 * onApplicationPause, which must not open an app open ad over another ad. Callbacks that touch the
 * service capture a Ref and do nothing once it is gone.
 */
#include "game/ads/AdsManager.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdUnitSettings.h"
#include "game/ads/NativeAdLoading.h"
#include "game/ads/NativeAdPause.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdRequest.h"
#include "platform/ads/ConsentInformation.h"
#include "platform/ads/ConsentRequestParameters.h"

using engine::Log;
using platform::AdError;

engine::Ref<AdsManager> AdsManager::instance;

namespace {

// The load callbacks also report a failure when the SDK hands over neither an ad nor an error;
// that case prints "null".
std::string textOf(const std::optional<AdError>& error) {
    return error ? error->toString() : std::string("null");
}

}  // namespace

AdsManager* AdsManager::FindService() {
    for (AdsManager* service : engine::engine().findAll<AdsManager>()) {
        // A copy marked in onCreate can still be found until its object goes at the end of the
        // frame, so it is filtered out here.
        if (!service->removedCopy_) return service;
    }
    return nullptr;
}

// Each request reads its identifier when it is made, so the settings must be in place before the
// consent step ends and InitQuorbel sends the first requests. A later call changes only the
// requests that follow.
void AdsManager::ApplySettings(const AdUnitSettings& settings) {
    androidEcpmAdId = settings.androidEcpmAdId;
    androidAdUnitIdBanner = settings.androidAdUnitIdBanner;
    androidRewarded = settings.androidRewarded;
    androidAppOpen = settings.androidAppOpen;
    androidNativeId = settings.androidNativeId;
    androidRewardedInterstitial = settings.androidRewardedInterstitial;
    iOSEcpmAdId = settings.iOSEcpmAdId;
    iOSAdUnitIdBanner = settings.iOSAdUnitIdBanner;
    iOSAdRewarded = settings.iOSAdRewarded;
    iOSAppOpen = settings.iOSAppOpen;
    iosNativeId = settings.iosNativeId;
    iOSRewardedInterstitial = settings.iOSRewardedInterstitial;
}

// The first service created claims instance and is kept across scene loads. When a later scene
// brings another, instance is already taken, so the newcomer marks itself and has its object
// destroyed, leaving the held ads and consent state with the survivor.
void AdsManager::onCreate() {
    if (!instance) {
        instance = this;
        engine::engine().keepAcrossLoads(object());
        return;
    }
    if (instance.get() != this) {
        removedCopy_ = true;
        engine::engine().destroy(object());
    }
}

void AdsManager::onStart() {
    // The copy's object goes at the end of this frame; it must not run the consent step.
    if (removedCopy_) return;
    instance = this;
    platform::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // SDK callbacks hold a handle, not this pointer: the service may be gone when they land.
    platform::ConsentInformation::update(
        parameters, [self = engine::Ref<AdsManager>(this)](std::optional<AdError> error) {
            if (self) self->OnConsentInfoUpdated(error);
        });
}

// Every path has to reach OnConsentStepFinished, directly or by way of the form, because that
// starts the SDK and the first loads. An error is therefore logged and ends the step instead of
// holding up the ads.
void AdsManager::OnConsentInfoUpdated(const std::optional<AdError>& error) {
    if (error) {
        Log::error(error->toString());
        OnConsentStepFinished();
        return;
    }
    if (platform::ConsentInformation::isConsentFormAvailable()) {
        LoadConsentForm();
    } else {
        OnConsentStepFinished();
    }
}

void AdsManager::LoadConsentForm() {
    platform::ConsentForm::load(
        [self = engine::Ref<AdsManager>(this)](std::shared_ptr<platform::ConsentForm> form,
                                               std::optional<AdError> error) {
            if (self) self->OnLoadConsentForm(std::move(form), error);
        });
}

// Decides whether the loaded form is needed. With status Required it is shown; after dismissal
// OnShowForm loads it again and this check repeats, so a user who has answered arrives here with
// another status and the step ends without a second showing.
void AdsManager::OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form,
                                   const std::optional<AdError>& error) {
    if (error) {
        Log::error(error->toString());
        OnConsentStepFinished();
        return;
    }
    _consentForm = std::move(form);
    if (_consentForm &&
        platform::ConsentInformation::consentStatus() == platform::ConsentStatus::Required) {
        _consentForm->show([self = engine::Ref<AdsManager>(this)](std::optional<AdError> e) {
            if (self) self->OnShowForm(e);
        });
        return;
    }
    OnConsentStepFinished();
}

void AdsManager::OnShowForm(const std::optional<AdError>& error) {
    if (error) {
        Log::error(error->toString());
        OnConsentStepFinished();
        return;
    }
    // The form comes back for as long as consent stays required.
    LoadConsentForm();
}

void AdsManager::OnConsentStepFinished() {
    // The service starts the ads SDK itself, once, when the consent step has ended: the form
    // was dismissed and is no longer required, was never required, or an error stopped the
    // step. Bindings may still call InitQuorbel on their own.
    if (consentStepFinished_) return;
    consentStepFinished_ = true;
    InitQuorbel();
}

// Requests the banner and three full-screen formats. The rewarded ad is not among them:
// CreateAndLoadRewardedAd must be called before watchRewarded has anything to show. A repeated
// call replaces the banner and any held ad of the three, except one on screen, which
// DeferWhileOnScreen leaves in place.
void AdsManager::InitQuorbel() {
    platform::AdNetwork::initialize([] {});
    RequestBannerTop();
    CreateAndLoadRewardedInterstitial();
    RequestInterstitial();
    LoadOpenAd();
}

void AdsManager::RequestBannerTop() {
    // A banner still held would stay on screen with nothing left to remove it.
    if (bannerViewTop) DestroyBannerTop();
    bannerViewTop = platform::BannerView::create(
        androidAdUnitIdBanner, platform::AdSize::standardBanner(), platform::AdPosition::Top);
    bannerViewTop->load(platform::AdRequest{});
}

void AdsManager::DestroyBannerTop() {
    if (!bannerViewTop) return;
    bannerViewTop->hide();
    bannerViewTop->destroy();
    bannerViewTop.reset();
}

bool AdsManager::DeferWhileOnScreen(const platform::FullScreenAd* ad, const char* format) {
    // Destroying the ad on screen would lose its closed event, and with it the time scale
    // and the reload; its close handler loads the next one.
    if (!ad || !ad->isOnScreen()) return false;
    Log::info("The {} ad is on screen; loading the next one once it has closed.", format);
    return true;
}

// The four full-screen loaders share this pattern: leave an ad on screen alone, release one that
// is merely held, then ask for a new one. Until the callback stores the result the field is null,
// so a show call in that gap finds nothing ready.
void AdsManager::RequestInterstitial() {
    if (DeferWhileOnScreen(interstitialAd1.get(), "interstitial")) return;
    if (interstitialAd1) {
        interstitialAd1->destroy();
        interstitialAd1.reset();
    }
    Log::info("Loading the interstitial ad.");
    platform::InterstitialAd::load(
        androidEcpmAdId, platform::AdRequest{},
        [self = engine::Ref<AdsManager>(this)](std::shared_ptr<platform::InterstitialAd> ad,
                                               std::optional<AdError> error) {
            if (!self) return;
            // Either sign of failure is enough: an ad is kept only when it exists and no error
            // came with it. After a failure the field stays empty until a later request succeeds.
            if (!ad || error) {
                Log::error("interstitial ad failed to load an ad with error : " + textOf(error));
                return;
            }
            Log::info("Interstitial ad loaded with response : " + ad->responseInfo().toString());
            self->interstitialAd1 = ad;
            self->RegisterEventHandlersInterstitial(*ad);
        });
}

void AdsManager::CreateAndLoadRewardedAd() {
    if (DeferWhileOnScreen(rewardedAd.get(), "rewarded")) return;
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    platform::RewardedAd::load(
        androidRewarded, platform::AdRequest{},
        [self = engine::Ref<AdsManager>(this)](std::shared_ptr<platform::RewardedAd> ad,
                                               std::optional<AdError> error) {
            if (!self) return;
            if (!ad || error) {
                Log::error("Rewarded ad failed to load an ad with error : " + textOf(error));
                return;
            }
            Log::info("Rewarded ad loaded with response : " + ad->responseInfo().toString());
            self->rewardedAd = ad;
            self->RegisterReloadHandlerRewarded(*ad);
        });
}

void AdsManager::CreateAndLoadRewardedInterstitial() {
    if (DeferWhileOnScreen(rewardedInterstitialAd.get(), "rewarded interstitial")) return;
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->destroy();
        rewardedInterstitialAd.reset();
    }
    Log::info("Loading the rewarded interstitial ad.");
    platform::RewardedInterstitialAd::load(
        androidRewardedInterstitial, platform::AdRequest{},
        [self = engine::Ref<AdsManager>(this)](std::shared_ptr<platform::RewardedInterstitialAd> ad,
                                               std::optional<AdError> error) {
            if (!self) return;
            if (!ad || error) {
                Log::error("rewarded interstitial ad failed to load an ad with error : " +
                           textOf(error));
                return;
            }
            Log::info("Rewarded interstitial ad loaded with response : " +
                      ad->responseInfo().toString());
            self->rewardedInterstitialAd = ad;
            self->RegisterReloadHandlerRewardedInterstitial(*ad);
        });
}

void AdsManager::LoadOpenAd() {
    if (DeferWhileOnScreen(appOpenAd.get(), "app open")) return;
    // With the field cleared, IsAdAvailable is false, so returning to the game opens nothing until
    // the new ad has arrived.
    if (appOpenAd) {
        appOpenAd->destroy();
        appOpenAd.reset();
    }
    Log::info("Loading the app open ad.");
    platform::AppOpenAd::load(
        androidAppOpen, platform::AdRequest{},
        [self = engine::Ref<AdsManager>(this)](std::shared_ptr<platform::AppOpenAd> ad,
                                               std::optional<AdError> error) {
            if (!self) return;
            if (!ad || error) {
                Log::error("app open ad failed to load an ad with error : " + textOf(error));
                return;
            }
            Log::info("App open ad loaded with response : " + ad->responseInfo().toString());
            self->appOpenAd = ad;
            self->RegisterEventHandlersAppOpen(*ad);
        });
}

void AdsManager::RegisterEventHandlersInterstitial(platform::InterstitialAd& ad) {
    engine::Ref<AdsManager> self(this);
    // Closing undoes what the two interstitial show methods set: the time scale goes from 0 to 1,
    // whatever it was before the ad, and the cleared flag lets app open ads through again.
    ad.onClosed([self] {
        if (!self) return;
        engine::time().setTimeScale(1.f);
        self->RequestInterstitial();
        self->ShowingInterstitial = false;
        Log::info("Interstitial ad full screen content closed.");
    });
    // The show methods stop time and set the flag without waiting to learn whether the ad opened,
    // so a failure has to undo the same state as closing; otherwise the game would stay frozen at
    // time scale 0.
    ad.onFailedToOpen([self](const AdError& error) {
        if (!self) return;
        engine::time().setTimeScale(1.f);
        self->RequestInterstitial();
        self->ShowingInterstitial = false;
        Log::error("Interstitial ad failed to open full screen content with error : " +
                   error.toString());
    });
}

// Both rewarded formats only clear the flag and request a replacement; their show methods do not
// stop time, so there is no time scale to restore.
void AdsManager::RegisterReloadHandlerRewarded(platform::RewardedAd& ad) {
    engine::Ref<AdsManager> self(this);
    ad.onClosed([self] {
        if (!self) return;
        Log::info("Rewarded Ad full screen content closed.");
        self->CreateAndLoadRewardedAd();
        self->ShowingInterstitial = false;
    });
    ad.onFailedToOpen([self](const AdError& error) {
        if (!self) return;
        Log::error("Rewarded ad failed to open full screen content with error : " +
                   error.toString());
        self->CreateAndLoadRewardedAd();
        self->ShowingInterstitial = false;
    });
}

void AdsManager::RegisterReloadHandlerRewardedInterstitial(platform::RewardedInterstitialAd& ad) {
    engine::Ref<AdsManager> self(this);
    ad.onClosed([self] {
        if (!self) return;
        Log::info("Rewarded interstitial ad full screen content closed.");
        self->CreateAndLoadRewardedInterstitial();
        self->ShowingInterstitial = false;
    });
    ad.onFailedToOpen([self](const AdError& error) {
        if (!self) return;
        Log::error("Rewarded interstitial ad failed to open full screen content with error : " +
                   error.toString());
        self->CreateAndLoadRewardedInterstitial();
        self->ShowingInterstitial = false;
    });
}

// ShowAppOpenAd neither sets ShowingInterstitial nor stops time, so both endings have only the
// next load to arrange.
void AdsManager::RegisterEventHandlersAppOpen(platform::AppOpenAd& ad) {
    engine::Ref<AdsManager> self(this);
    ad.onOpened([] { Log::info("App open ad full screen content opened."); });
    ad.onClosed([self] {
        if (!self) return;
        self->LoadOpenAd();
        Log::info("App open ad full screen content closed.");
    });
    ad.onFailedToOpen([self](const AdError& error) {
        if (!self) return;
        self->LoadOpenAd();
        Log::error("App open ad failed to open full screen content with error : " +
                   error.toString());
    });
}

void AdsManager::showInterstitial() {
    Log::info(interstitialAd1 ? interstitialAd1->toString() : std::string("null"));
    if (!interstitialAd1 || !interstitialAd1->canShow()) {
        Log::error("Interstitial ad is not ready yet.");
        return;
    }
    ResetNativeAd();
    // Raised before show so that a resume event arriving while the ad is up does not make
    // onApplicationPause open a second ad over it.
    ShowingInterstitial = true;
    Log::info("Showing interstitial ad.");
    interstitialAd1->show();
    DestroyBannerTop();
    engine::time().setTimeScale(0.f);
}

// Unlike showInterstitial, this leaves the top banner in place and reports the outcome: false
// means no ad was ready and nothing changed, true means show was called, not that the ad was
// watched to its end.
bool AdsManager::showInterstitialFakeReward() {
    if (!interstitialAd1 || !interstitialAd1->canShow()) {
        Log::error("Interstitial ad is not ready yet.");
        return false;
    }
    ResetNativeAd();
    ShowingInterstitial = true;
    Log::info("Showing interstitial ad.");
    interstitialAd1->show();
    engine::time().setTimeScale(0.f);
    return true;
}

void AdsManager::ResetShowingInterstitial() {
    Log::info("Resetting Interstitial");
    ShowingInterstitial = false;
}

// Returns without a log line when no ad is ready. The flag set here is cleared by the handlers
// from RegisterReloadHandlerRewarded.
void AdsManager::watchRewarded() {
    if (!rewardedAd || !rewardedAd->canShow()) return;
    ResetNativeAd();
    ShowingInterstitial = true;
    rewardedAd->show([](const platform::AdReward&) {});
}

void AdsManager::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd || !rewardedInterstitialAd->canShow()) return;
    ShowingInterstitial = true;
    ResetNativeAd();
    rewardedInterstitialAd->show([](const platform::AdReward&) {});
}

// Acts only on the return to the game. The app open ad is held back while another format has the
// flag set, while a loading panel exists, whose routine offers its own interstitial, and while no
// app open ad is held.
void AdsManager::onApplicationPause(bool paused) {
    if (paused) return;
    if (!ShowingInterstitial && !NativeAdLoading::instance && IsAdAvailable()) {
        ShowAppOpenAd();
        Log::info("Showing OpenAds");
    }
}

void AdsManager::ShowAppOpenAd() {
    if (NativeAdLoading::instance && NativeAdLoading::instance->adNativePanel) {
        NativeAdLoading::instance->adNativePanel->setActive(false);
    }
    ResetNativeAd();
    if (!appOpenAd || !appOpenAd->canShow()) {
        Log::error("App open ad is not ready yet.");
        return;
    }
    Log::info("Showing app open ad.");
    appOpenAd->show();
}

// The loader and the callback are single slots, so a new request displaces the previous requester,
// which may then never hear back; NativeAdLoading covers that with its timeout.
void AdsManager::RequestNativeAd(
    std::function<void(std::shared_ptr<platform::NativeAd>)> callback) {
    nativeAdLoader = platform::NativeAdLoader::Builder(androidNativeId).forNativeAd().build();
    engine::Ref<AdsManager> self(this);
    nativeAdLoader->subscribeLoaded(
        [self](platform::NativeAdLoader& sender, const std::shared_ptr<platform::NativeAd>& ad) {
            if (self) self->HandleNativeAdLoaded(sender, ad);
        });
    nativeAdLoader->subscribeFailed([self](platform::NativeAdLoader& sender, const AdError& error) {
        if (self) self->HandleNativeAdFailedToLoad(sender, error);
    });
    nativeAdLoader->load(platform::AdRequest{});
    nativeAdAction = std::move(callback);
}

void AdsManager::HandleNativeAdLoaded(platform::NativeAdLoader&,
                                      const std::shared_ptr<platform::NativeAd>& ad) {
    Log::info("Native ad loaded.");
    nativeAd = ad;
    // Copy: the callback may make a new request, which replaces the stored one.
    if (auto action = nativeAdAction) action(ad);
}

void AdsManager::HandleNativeAdFailedToLoad(platform::NativeAdLoader&, const AdError& error) {
    Log::info("Native ad failed to load: " + error.message());
    // Null tells the requester that its wait ended without an ad, which lets NativeAdLoading carry
    // on before its timeout.
    if (auto action = nativeAdAction) action(nullptr);
}

// A panel's Ref tests false when no such panel is alive, hence the checks. The loading panel is
// only hidden, while the pause panel also destroys itself.
void AdsManager::ResetNativeAd() {
    if (NativeAdPause::instance) NativeAdPause::instance->HideNativeAd();
    if (NativeAdLoading::instance) NativeAdLoading::instance->HideNativeAd();
    nativeAd.reset();
}
