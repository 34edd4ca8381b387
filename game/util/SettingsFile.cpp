#include "game/util/SettingsFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/core/Log.h"
#include "game/util/AssetPath.h"

namespace {

// The whole file, or nothing when it cannot be opened or read (a folder in its place, an I/O
// error). Read by hand: the parser's stream input lets a read error escape as an exception.
std::optional<std::string> ReadWhole(const std::string& path, std::string& why) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
    if (std::ferror(file.get())) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<nlohmann::json> SettingsFile::Section(const std::string& path,
                                                    const std::string& section) {
    std::string why;
    std::optional<std::string> text = ReadWhole(path, why);
    if (!text) {
        engine::Log::error("settings: cannot read {} ({}); \"{}\" uses its defaults", path, why,
                           section);
        return std::nullopt;
    }
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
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
