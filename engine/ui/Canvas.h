#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Root of the screen-space overlay: its rectangle covers the screen, so the elements below
/// it have world positions in screen pixels (origin bottom-left, +y up). Belongs on a root
/// object; a rectangle is added to the object if it has none. With an enabled CanvasScaler
/// on the same object, its rectangle measures the screen in layout units (the screen
/// divided by the scale factor) and everything below it is drawn and hit that much larger.
class Canvas : public Component {
public:
    Vec2 screenSize{1280.f, 720.f};

    void onCreate() override;

    /// Screen pixels per layout unit: the scaler's factor for `screenSize`, else 1.
    float scaleFactor() const;
};

}  // namespace engine
