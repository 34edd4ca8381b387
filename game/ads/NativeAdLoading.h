#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/NativeAd.h"

class AdsManager;

/// The loading screen's native-ad panel. It asks the ad service for a native ad, shows it
/// on the frame after it arrives, and runs FakeLoading, which offers an interstitial, waits
/// and then lets the scene loader activate the scene it has loaded.
class NativeAdLoading : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> adNativePanel;

private:
    engine::Ref<engine::Image> adIcon;
    engine::Ref<engine::Image> adChoices;
    engine::Ref<engine::Text> adHeadline;
    engine::Ref<engine::Text> adCallToAction;
    engine::Ref<engine::Text> adAdvertiser;
    engine::Ref<AdsManager> adsManager;
    std::shared_ptr<platform::NativeAd> nativeAd;
    bool nativeAdLoaded = false;

public:
    static engine::Ref<NativeAdLoading> instance;

    /// Seconds of game time the panel waits for a native result before loading goes on.
    static constexpr float kResultTimeout = 5.f;

    /// The panel's elements, as the scene sets them.
    void SetElements(engine::SceneObject* panel, engine::Image* icon, engine::Image* choices,
                     engine::Text* headline, engine::Text* callToAction, engine::Text* advertiser);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void HideNativeAd();
    engine::Routine FakeLoading();
    /// Runs when no native result arrived in time, e.g. because a later request took the
    /// service's callback: loading must not wait forever.
    void NativeResultOverdue();

private:
    void OnNativeResult(std::shared_ptr<platform::NativeAd> ad);
    void BeginFakeLoading();

    // FakeLoading activates the next scene; a second run would offer and activate again.
    bool fakeLoadingStarted_ = false;
};
