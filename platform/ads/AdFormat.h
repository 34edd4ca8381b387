#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

/// The kinds of ad the network serves; each has its own behaviour config and counters.
enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen, Native };

inline constexpr std::size_t kAdFormatCount = 6;

constexpr std::size_t formatIndex(AdFormat format) {
    return static_cast<std::size_t>(format);
}

constexpr std::string_view formatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::RewardedInterstitial:
            return "rewarded interstitial";
        case AdFormat::AppOpen:
            return "app open";
        case AdFormat::Native:
            return "native";
    }
    return "unknown";
}

}  // namespace platform
