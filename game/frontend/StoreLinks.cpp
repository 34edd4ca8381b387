/*
 * Reads the store links from the settings file and offers a separate test for whether a link may
 * be opened. Load does not apply that test, so a loaded link still has to pass IsOpenable before
 * use.
 */
#include "game/frontend/StoreLinks.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/util/SettingsFile.h"

StoreLinks StoreLinks::Load(const std::string& path) {
    StoreLinks links;
    auto section = SettingsFile::Section(path, "store");
    if (!section) return links;
    std::string missing;
    // Pairing each key with a pointer to its member lets one loop body fill both links.
    for (auto [key, field] :
         {std::pair{"moreApps", &StoreLinks::moreApps}, std::pair{"rateUs", &StoreLinks::rateUs}}) {
        auto it = section->find(key);
        if (it != section->end() && it->is_string()) {
            links.*field = it->get<std::string>();
        } else {
            // Gathering the names first gives a single log line, such as "moreApps, rateUs" when
            // both are lacking.
            missing += missing.empty() ? key : std::string(", ") + key;
        }
    }
    if (!missing.empty())
        engine::Log::error("settings: {} lacks text values for store {}; those are empty", path,
                           missing);
    return links;
}

bool StoreLinks::IsOpenable(const std::string& url) {
    auto startsWith = [&](std::string_view prefix) { return url.rfind(prefix, 0) == 0; };
    if (!startsWith("https://") && !startsWith("http://")) return false;
    // No blanks or control characters: the opener would split or misread them.
    return std::none_of(url.begin(), url.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}
