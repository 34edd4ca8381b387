#pragma once

#include <string_view>

namespace platform {

/// The parts of a native ad that a game registers its own interface elements for.
enum class NativeAdView { Icon, AdChoicesLogo, Headline, CallToAction, Advertiser };

constexpr std::string_view viewName(NativeAdView view) {
    switch (view) {
        case NativeAdView::Icon:
            return "icon";
        case NativeAdView::AdChoicesLogo:
            return "adchoices logo";
        case NativeAdView::Headline:
            return "headline";
        case NativeAdView::CallToAction:
            return "call to action";
        case NativeAdView::Advertiser:
            return "advertiser";
    }
    return "unknown";
}

}  // namespace platform
