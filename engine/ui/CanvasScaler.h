#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Scales a screen canvas with the window: its elements are laid out in units of a reference
/// resolution and drawn and hit on screen one scale factor larger or smaller, so menus and
/// the HUD keep their proportions in a small window and their size in a large one. Belongs
/// on the canvas's object.
class CanvasScaler : public Component {
public:
    enum class ScreenMatchMode {
        /// Width and height weighted by `matchWidthOrHeight` (0 the width, 1 the height).
        MatchWidthOrHeight,
        /// The smaller of the two ratios: the whole reference layout fits on the screen.
        Shrink,
        /// The larger of the two ratios: the reference layout covers the screen.
        Expand,
    };

    Vec2 referenceResolution{1280.f, 720.f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Shrink;
    float matchWidthOrHeight = 0.f;

    /// Screen pixels per layout unit on a screen of `screen` pixels; 1 for a degenerate
    /// screen or reference.
    float scaleFactor(Vec2 screen) const;

    /// The factor the current engine's UI is drawn at on a screen of `screen` pixels: that of
    /// the topmost canvas root with an enabled scaler in the open scenes, 1 with none. Drawing
    /// outside the canvases (the ad simulator's overlays) takes it from here to keep in step.
    static float openCanvasFactor(Vec2 screen);
};

}  // namespace engine
