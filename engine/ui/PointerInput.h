#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class SceneObject;

/// The one pointer-event path of the UI: the window (mouse and touch) and the scenario
/// runner feed pointer presses here, in screen pixels (origin bottom-left, +y up), and it
/// delivers down, drag, up and click to the topmost UI element under the pointer that takes
/// input (see PointerHandler).
///
/// Hit test: the root objects carrying a Canvas, in scene order, are walked in draw order
/// (a parent before its children, an earlier sibling before a later one); the last element
/// under the point that takes input wins. An element takes input when it is active, its
/// rectangle holds the point, no mask clips the point away, it carries a raycast-target
/// image or a pointer handler, and no enabled panel group above it lets input through.
/// The press goes to the nearest object from that element upward with an enabled pointer
/// handler; an element without one absorbs the press. A blocking overlay that is shown
/// (a full-screen ad, a consent form) lies above every canvas and takes every press.
class PointerInput {
public:
    /// Registers something drawn above all canvases that takes every press while `shown`
    /// says so. Process-wide, because the services that show such overlays outlive engines.
    static int addBlockingOverlay(std::function<bool()> shown);
    static void removeBlockingOverlay(int id);
    /// True while a registered overlay is shown.
    static bool overlayShown();

    /// `aim`, for tools that press a named element: the other elements of the aimed one's
    /// own panel (its nearest panel group, when it has one) are passed over, as if the panel
    /// had laid them out apart; everything else still blocks as it would for a player.
    void down(int pointerId, Vec2 position, const SceneObject* aim = nullptr);
    void move(int pointerId, Vec2 position);
    void up(int pointerId, Vec2 position);

    /// The object a press at this point would reach, or null (an overlay is shown, nothing
    /// takes input there, or the element there handles nothing).
    SceneObject* receiverAt(Vec2 position, const SceneObject* aim = nullptr) const;
    /// The topmost element under the point that takes input, or null.
    SceneObject* elementAt(Vec2 position, const SceneObject* aim = nullptr) const;
    /// True while the pointer is down.
    bool pressed(int pointerId) const { return presses_.count(pointerId) != 0; }

private:
    struct Press {
        Ref<SceneObject> receiver;
        std::vector<Ref<Component>> handlers;
        Vec2 pressPosition{0.f};
        Vec2 last{0.f};
        Ref<SceneObject> aim;
        bool aimed = false;
    };

    std::map<int, Press> presses_;
};

}  // namespace engine
