/*
 * Reads ad unit identifiers from the "ads" section of a settings file. A table pairs JSON keys
 * with the members they fill, and load walks it, so a new identifier needs both a member and a
 * row. Unusable entries do not stop the load: their names are gathered and logged in one message.
 */
#include "game/ads/AdUnitSettings.h"

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/util/SettingsFile.h"

namespace {

using Field = std::string AdUnitSettings::*;

// Built on the first call and kept. Keys are matched exactly, including the differing case of
// "iOS" and "ios".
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
    std::optional<nlohmann::json> section = SettingsFile::Section(path, "ads");
    if (!section) return settings;  // logged; identifiers stay empty
    const nlohmann::json& ads = *section;
    std::string missing;
    for (const auto& [key, field] : fields()) {
        auto it = ads.find(key);
        // A value of another type, such as a number, counts as missing, just like an absent key.
        if (it != ads.end() && it->is_string()) {
            settings.*field = it->get<std::string>();
        } else {
            // The separator goes before every name but the first, giving "androidAppOpen,
            // iosNativeId".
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
    return SettingsFile::DefaultPath();
}
