#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// How the renderer lights a surface.
enum class Shading { Lit, Unlit, Terrain };

/// Surface appearance: a name, a base colour, an optional texture file (under assets/),
/// the shading and the render queue (below 2500 opaque, drawn first; from 2500 transparent,
/// drawn after in queue order, blended by the colour's alpha).
struct Material {
    std::string name;
    Color color = Color::white();
    std::string texture;
    Shading shading = Shading::Lit;
    int renderQueue = 2000;
};

using MaterialPtr = std::shared_ptr<const Material>;

inline MaterialPtr makeMaterial(std::string name, Color color = Color::white()) {
    Material m;
    m.name = std::move(name);
    m.color = color;
    return std::make_shared<const Material>(std::move(m));
}

}  // namespace engine
