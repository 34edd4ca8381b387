#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// A rectangle in GUI space: pixels, origin at the screen's top-left, +y down.
struct GuiRect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

/// How a GUI box looks: a background image and a colour (white draws the image as it is).
struct GuiStyle {
    SpritePtr image;
    Color color = Color::white();
};

/// One recorded immediate-mode GUI command. Group rectangles are in the space of the group
/// around them; `screenRect` is the same rectangle resolved to screen GUI space, and `clip`
/// the screen GUI rectangle that clips it (the intersection of the groups around it).
struct GuiCommand {
    enum class Kind { BeginGroup, EndGroup, Box };
    Kind kind = Kind::Box;
    GuiRect rect;
    GuiRect screenRect;
    GuiRect clip;
    GuiStyle style;
    std::string text;
};

}  // namespace engine
