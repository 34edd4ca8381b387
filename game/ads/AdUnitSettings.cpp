#include "game/ads/AdUnitSettings.h"

#include <fstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace {

using Field = std::string AdUnitSettings::*;

const std::vector<std::pair<const char*, Field>>& fields() {
    static const std::vector<std::pair<const char*, Field>> list = {
        {"androidEcpmAdId", &AdUnitSettings::androidEcpmAdId},
        {"androidAdUnitIdBanner", &AdUnitSettings::androidAdUnitIdBanner},
        {"androidRewarded", &AdUnitSettings::androidRewarded},
        {"androidAppOpen", &AdUnitSettings::androidAppOpen},
        {"androidNativeId", &AdUnitSettings::androidNativeId},
        {"androidRewardedInterstitial", &AdUnitSettings::androidRewardedInterstitial},
        {"iOSEcpmAdId", &AdUnitSettings::iOSEcpmAdId},
        {"iOSAdUnitIdBanner", &AdUnitSettings::iOSAdUnitIdBanner},
        {"iOSAdRewarded", &AdUnitSettings::iOSAdRewarded},
        {"iOSAppOpen", &AdUnitSettings::iOSAppOpen},
        {"iosNativeId", &AdUnitSettings::iosNativeId},
        {"iOSRewardedInterstitial", &AdUnitSettings::iOSRewardedInterstitial},
    };
    return list;
}

}  // namespace

AdUnitSettings AdUnitSettings::load(const std::string& path) {
    AdUnitSettings settings;
    std::ifstream in(path);
    if (!in) {
        engine::Log::error("ad settings: cannot open {}; ad unit identifiers are empty", path);
        return settings;
    }
    nlohmann::json root = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object() || !root.contains("ads") ||
        !root["ads"].is_object()) {
        engine::Log::error("ad settings: {} has no \"ads\" object; ad unit identifiers are empty",
                           path);
        return settings;
    }
    const nlohmann::json& ads = root["ads"];
    std::string missing;
    for (const auto& [key, field] : fields()) {
        auto it = ads.find(key);
        if (it != ads.end() && it->is_string()) {
            settings.*field = it->get<std::string>();
        } else {
            missing += missing.empty() ? key : std::string(", ") + key;
        }
    }
    if (!missing.empty()) {
        engine::Log::error("ad settings: {} lacks text values for {}; those are empty", path,
                           missing);
    }
    return settings;
}

std::string AdUnitSettings::defaultPath() {
#ifdef DM_ASSETS_DIR
    return std::string(DM_ASSETS_DIR) + "/settings.json";
#else
    return "assets/settings.json";
#endif
}
