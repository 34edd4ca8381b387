#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "platform/ads/AdError.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/ConsentForm.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/NativeAd.h"
#include "platform/ads/NativeAdLoader.h"
#include "platform/ads/RewardedAd.h"
#include "platform/ads/RewardedInterstitialAd.h"

struct AdUnitSettings;

/// The game's one advertising service. It survives scene changes, owns every ad the game
/// holds, runs the consent step, loads and reloads each full-screen format, shows them on
/// request and hides the native-ad panels whenever a full-screen ad takes the screen.
class AdsManager : public engine::Behaviour {
public:
    static engine::Ref<AdsManager> instance;

    std::shared_ptr<platform::InterstitialAd> interstitialAd1;

private:
    std::shared_ptr<platform::NativeAdLoader> nativeAdLoader;

public:
    std::shared_ptr<platform::NativeAd> nativeAd;

    std::string androidEcpmAdId;
    std::string androidAdUnitIdBanner;
    std::string androidRewarded;
    std::string androidAppOpen;
    std::string androidNativeId;
    std::string androidRewardedInterstitial;
    std::string iOSEcpmAdId;
    std::string iOSAdUnitIdBanner;
    std::string iOSAdRewarded;
    std::string iOSAppOpen;
    std::string iosNativeId;
    std::string iOSRewardedInterstitial;

private:
    std::shared_ptr<platform::BannerView> bannerViewTop;

public:
    std::shared_ptr<platform::RewardedAd> rewardedAd;
    std::shared_ptr<platform::AppOpenAd> appOpenAd;

private:
    std::function<void(std::shared_ptr<platform::NativeAd>)> nativeAdAction;

public:
    bool ShowingInterstitial = false;
    std::shared_ptr<platform::RewardedInterstitialAd> rewardedInterstitialAd;

private:
    std::shared_ptr<platform::ConsentForm> _consentForm;

public:
    bool IsAdAvailable() const { return appOpenAd != nullptr; }

    /// The first service among the active objects of the open scenes, skipping a copy that
    /// is removing itself; or null.
    static AdsManager* FindService();

    /// Copies the unit identifiers (the scene's configuration) from the settings file.
    void ApplySettings(const AdUnitSettings& settings);

    void onCreate() override;
    void onStart() override;
    void onApplicationPause(bool paused) override;

    void InitQuorbel();
    void RequestBannerTop();
    void DestroyBannerTop();
    void showInterstitial();
    bool showInterstitialFakeReward();
    void ResetShowingInterstitial();
    void CreateAndLoadRewardedAd();
    void watchRewarded();
    void CreateAndLoadRewardedInterstitial();
    void ShowRewardedInterstitialAd();
    void LoadOpenAd();
    void ShowAppOpenAd();
    void RequestNativeAd(std::function<void(std::shared_ptr<platform::NativeAd>)> callback);
    void ResetNativeAd();

private:
    void OnConsentInfoUpdated(const std::optional<platform::AdError>& error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<platform::ConsentForm> form,
                           const std::optional<platform::AdError>& error);
    void OnShowForm(const std::optional<platform::AdError>& error);
    void OnConsentStepFinished();
    void RequestInterstitial();
    bool DeferWhileOnScreen(const platform::FullScreenAd* ad, const char* format);
    void RegisterEventHandlersInterstitial(platform::InterstitialAd& ad);
    void RegisterReloadHandlerRewarded(platform::RewardedAd& ad);
    void RegisterReloadHandlerRewardedInterstitial(platform::RewardedInterstitialAd& ad);
    void RegisterEventHandlersAppOpen(platform::AppOpenAd& ad);
    void HandleNativeAdLoaded(platform::NativeAdLoader& sender,
                              const std::shared_ptr<platform::NativeAd>& ad);
    void HandleNativeAdFailedToLoad(platform::NativeAdLoader& sender,
                                    const platform::AdError& error);

    // A copy removed at creation takes no further part.
    bool removedCopy_ = false;
    // InitQuorbel is started once, by the service itself, when the consent step ends.
    bool consentStepFinished_ = false;
};
