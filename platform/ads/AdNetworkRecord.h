#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "platform/ads/AdFormat.h"
#include "platform/ads/NativeAdView.h"

namespace engine {
class SceneObject;
}

namespace platform {

/// What the simulated network has been asked to do, for tests to assert on.
struct AdNetworkRecord {
    struct Registration {
        NativeAdView part = NativeAdView::Icon;
        engine::Ref<engine::SceneObject> view;
        bool accepted = false;
    };

    int initializeCalls = 0;
    /// Load requests per format (banner loads and native loader loads included).
    std::array<int, kAdFormatCount> loads{};
    /// Full-screen ads that went on screen, in order.
    std::vector<AdFormat> shown;
    int bannersCreated = 0;
    int consentUpdates = 0;
    int consentFormLoads = 0;
    int consentFormsShown = 0;
    std::vector<Registration> registrations;

    int loadCount(AdFormat format) const { return loads[formatIndex(format)]; }
};

}  // namespace platform
