#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

/// Draws its object's mesh with a material; drawn while enabled.
class MeshRenderer : public Component {
public:
    MaterialPtr material;
};

}  // namespace engine
