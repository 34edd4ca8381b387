#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// Draws a sprite in the world at its object; drawn while enabled.
class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::white();
    MaterialPtr material;
};

}  // namespace engine
