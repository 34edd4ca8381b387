#pragma once

#include "engine/core/Math.h"

namespace engine {

/// The one pointer-event path of the UI: the window (mouse and touch) and the scenario
/// runner feed pointer presses here, in screen pixels (origin bottom-left, +y up), and it
/// delivers down, drag, up and click to the topmost UI element under the pointer that takes
/// input (see PointerHandler).
class PointerInput {
public:
    void down(int pointerId, Vec2 position);
    void move(int pointerId, Vec2 position);
    void up(int pointerId, Vec2 position);
};

}  // namespace engine
