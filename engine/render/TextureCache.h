#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

/// GL textures loaded from image files under one folder (stb_image), each loaded once. A
/// file that cannot be read logs one error line and draws as a flat colour (texture 0).
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void setRoot(std::filesystem::path root) { root_ = std::move(root); }
    /// The texture of a file below the root, or 0. `quiet` skips the error line (for
    /// sprites, whose image files are optional).
    unsigned get(const std::string& file, bool quiet = false);
    /// The texture of a sprite, "sprites/NAME.png" (optional: 0 and no error line without
    /// one), found by name without building the path each frame.
    unsigned sprite(std::string_view name);
    void unloadAll();

private:
    std::filesystem::path root_;
    std::map<std::string, unsigned, std::less<>> textures_;
    std::map<std::string, unsigned, std::less<>> sprites_;
};

}  // namespace engine
