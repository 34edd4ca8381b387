#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;

/// One pointer event as the UI delivers it: which pointer (0 the mouse, else a touch),
/// where it is in screen pixels (origin bottom-left, +y up), how far it moved since the
/// last event, where it went down, and the camera of the canvas it pressed on (none for
/// the screen-space overlay).
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0.f};
    Vec2 delta{0.f};
    Vec2 pressPosition{0.f};
    Camera* pressCamera = nullptr;
};

/// A component that takes pointer events derives from this beside its component base.
/// The UI's pointer path sends down to the topmost element under the pointer that takes
/// input, then drag and up to the element that got the down (wherever the pointer is), and
/// click on release over that same element.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerDrag(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onPointerClick(const PointerEvent& /*event*/) {}
};

}  // namespace engine
