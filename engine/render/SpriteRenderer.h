#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// Draws a sprite in the world at its object; drawn while enabled.
class SpriteRenderer : public Component {
public:
    SpritePtr sprite;
    Color color = Color::white();
    MaterialPtr material;

    ~SpriteRenderer() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class DrawList<SpriteRenderer>;
    std::size_t drawSlot_ = DrawList<SpriteRenderer>::kNone;
};

}  // namespace engine
