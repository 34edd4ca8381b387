#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Root of the screen-space overlay: its rectangle covers the screen, so the elements below
/// it have world positions in screen pixels (origin bottom-left, +y up). Belongs on a root
/// object; a rectangle is added to the object if it has none.
class Canvas : public Component {
public:
    Vec2 screenSize{1280.f, 720.f};

    void onCreate() override;
};

}  // namespace engine
