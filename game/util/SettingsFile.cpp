#include "game/util/SettingsFile.h"

#include <fstream>

#include "engine/core/Log.h"
#include "game/util/AssetPath.h"

std::optional<nlohmann::json> SettingsFile::Section(const std::string& path,
                                                    const std::string& section) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::error("settings: cannot open {}; \"{}\" uses its defaults", path, section);
        return std::nullopt;
    }
    nlohmann::json root = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::error("settings: {} is not a JSON object; \"{}\" uses its defaults", path,
                           section);
        return std::nullopt;
    }
    auto it = root.find(section);
    if (it == root.end() || !it->is_object()) {
        engine::Log::error("settings: {} has no \"{}\" object; it uses its defaults", path,
                           section);
        return std::nullopt;
    }
    return *it;
}

std::string SettingsFile::DefaultPath() {
    return AssetPath("settings.json");
}
