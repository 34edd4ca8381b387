#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A UI image: a sprite tinted by a colour, optionally filled only in part.
class Image : public Component {
public:
    SpritePtr sprite;
    Color color = Color::white();
    /// 0 to 1; how much of a filled image is drawn.
    float fillAmount = 1.f;
    bool raycastTarget = true;
};

}  // namespace engine
