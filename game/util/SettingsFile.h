#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

/// The game's settings file: one JSON object whose sections belong to different subsystems.
class SettingsFile {
public:
    /// The object under `section` in the file at `path`. A missing or malformed file, or a
    /// section that is absent or not an object, logs one error line and gives nothing.
    static std::optional<nlohmann::json> Section(const std::string& path,
                                                 const std::string& section);
    /// The settings file shipped in the assets folder.
    static std::string DefaultPath();
};
