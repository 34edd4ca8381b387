#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/gui/GuiCommand.h"

namespace platform {

/// What the ad simulator has on screen, drawn as plainly marked test overlays over the
/// game: a top banner, a full-screen ad with its close control, the consent form with its
/// close control. It only reads the network's state; a press on a close control is the
/// player's close, as the network offers it. Both operations size the overlays by the factor
/// the game's canvases are scaled by on that screen, so they are pressed where they are drawn.
class AdTestOverlay {
public:
    /// Appends the overlay's boxes for a screen of `screen` pixels (GUI space: origin
    /// top-left, +y down).
    static void Record(engine::Vec2 screen, std::vector<engine::GuiCommand>& out);
    /// A press at `point` (screen pixels, origin bottom-left): on a close control it closes
    /// the full-screen ad or dismisses the consent form. True when it did.
    static bool Press(engine::Vec2 screen, engine::Vec2 point);
};

}  // namespace platform
