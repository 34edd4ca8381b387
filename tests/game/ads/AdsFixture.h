#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdUnitSettings.h"
#include "game/ads/AdsManager.h"
#include "game/ads/NativeAdLoading.h"
#include "game/ads/NativeAdPause.h"
#include "platform/ads/AdNetwork.h"

/// A headless engine whose frames end by delivering the ad network's callbacks, with the
/// process-wide ad state reset around each test and consent not required by default.
class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        resetStatics();
        network.reset();
        network.consentConfig().statusAfterUpdate = platform::ConsentStatus::NotRequired;
        eng.addFrameEndHook([] { platform::AdNetwork::instance().deliverDue(); });
    }
    ~AdsFixture() override {
        network.reset();
        resetStatics();
    }

    static void resetStatics() {
        AdsManager::instance.reset();
        NativeAdLoading::instance.reset();
        NativeAdPause::instance.reset();
    }

    static AdUnitSettings testUnits() {
        AdUnitSettings units;
        units.androidEcpmAdId = "test-interstitial";
        units.androidAdUnitIdBanner = "test-banner";
        units.androidRewarded = "test-rewarded";
        units.androidAppOpen = "test-app-open";
        units.androidNativeId = "test-native";
        units.androidRewardedInterstitial = "test-rewarded-interstitial";
        return units;
    }

    AdsManager* makeService(const char* name = "Ads") {
        // Configuration is in place before the service's creation runs, as in a scene.
        AdsManager* service = nullptr;
        eng.instantiate({name,
                         [&](engine::SceneObject& root) {
                             service = root.addComponent<AdsManager>();
                             service->ApplySettings(testUnits());
                         }},
                        engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
        return service;
    }

    /// A service that has finished its consent step and holds every format InitQuorbel loads.
    AdsManager* readyService() {
        AdsManager* service = makeService();
        eng.runFrames(4);
        return service;
    }

    engine::Engine eng;
    platform::AdNetwork& network = platform::AdNetwork::instance();
    engine::LogCapture log;
};
