#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/ads/NativeAd.h"

class AdsManager;

/// The pause screen's native-ad panel: asks for a native ad when it starts and shows it on
/// the frame after it arrives. The first full-screen ad removes it.
class NativeAdPause : public engine::Behaviour {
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
    static engine::Ref<NativeAdPause> instance;

    /// The panel's elements, as the scene sets them.
    void SetElements(engine::SceneObject* panel, engine::Image* icon, engine::Image* choices,
                     engine::Text* headline, engine::Text* callToAction, engine::Text* advertiser);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    void HideNativeAd();
};
