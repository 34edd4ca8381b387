#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// Surface appearance as game logic needs it: a name and a base colour.
struct Material {
    std::string name;
    Color color = Color::white();
};

using MaterialPtr = std::shared_ptr<const Material>;

inline MaterialPtr makeMaterial(std::string name, Color color = Color::white()) {
    return std::make_shared<const Material>(Material{std::move(name), color});
}

}  // namespace engine
