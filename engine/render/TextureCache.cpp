/*
 * Turns image files into GL textures and remembers the result by name, so disk and decoder are
 * used on the first request only. A failure is remembered too, as 0, and is not tried again until
 * everything is unloaded. Sprite lookups go through a second map of bare names in front of the
 * first, which alone deletes the textures.
 */
#include "engine/render/TextureCache.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/window/Window.h"

namespace engine {

TextureCache::~TextureCache() {
    unloadAll();
}

unsigned TextureCache::get(const std::string& file, bool quiet) {
    if (file.empty()) return 0;
    if (auto it = textures_.find(file); it != textures_.end()) return it->second;
    // Only files below the root: a name from scene data never reaches outside it.
    std::filesystem::path path = (root_ / file).lexically_normal();
    // With root "assets", the file "../x.png" normalises to "x.png", whose relative path
    // "../x.png" starts with ".." and is refused. An empty result means the two paths have no
    // common base.
    auto rel = path.lexically_relative(root_.lexically_normal());
    unsigned texture = 0;
    if (rel.empty() || *rel.begin() == "..") {
        if (!quiet) Log::error("Texture {} lies outside the assets folder", file);
    } else {
        int w = 0, h = 0, channels = 0;
        stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
        if (!pixels) {
            if (!quiet) Log::error("Texture {} cannot be loaded; drawn in its colour", file);
        } else {
            // GL reads rows from the bottom.
            std::vector<stbi_uc> flipped(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                         4);
            const std::size_t row = static_cast<std::size_t>(w) * 4;
            // Row y lands in row h - 1 - y: in an image 3 high, row 0 becomes row 2.
            for (int y = 0; y < h; ++y)
                std::memcpy(&flipped[static_cast<std::size_t>(h - 1 - y) * row],
                            &pixels[static_cast<std::size_t>(y) * row], row);
            stbi_image_free(pixels);
            GLuint id = 0;
            glGenTextures(1, &id);
            glBindTexture(GL_TEXTURE_2D, id);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         flipped.data());
            // The minifying filter below reads mipmaps; without them the texture would be
            // incomplete.
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Sprites are drawn once across a quad: repeating would bleed the far edge in.
            const GLint wrap = file.rfind("sprites/", 0) == 0 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            texture = id;
        }
    }
    textures_.emplace(file, texture);
    return texture;
}

unsigned TextureCache::sprite(std::string_view name) {
    if (name.empty()) return 0;
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    unsigned texture = get("sprites/" + std::string(name) + ".png", true);
    sprites_.emplace(std::string(name), texture);
    return texture;
}

void TextureCache::unloadAll() {
    // Deleting needs a current context; without one the names are just forgotten.
    if (Window::contextCurrent())
        for (auto& [name, id] : textures_)
            if (id) glDeleteTextures(1, &id);
    textures_.clear();
    sprites_.clear();
}

}  // namespace engine
