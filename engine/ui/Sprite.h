#pragma once

#include <memory>
#include <string>

namespace engine {

/// An image asset as the UI sees it.
struct Sprite {
    std::string name;
    float width = 0.f;
    float height = 0.f;
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr makeSprite(std::string name, float width = 0.f, float height = 0.f) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), width, height});
}

}  // namespace engine
