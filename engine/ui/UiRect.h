#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;

/// Layout of a UI element relative to its parent rectangle. Rotation and scale are the
/// object's local rotation and scale; the object's local position is derived from the layout
/// and written back whenever the layout is evaluated, so the object's transform agrees with
/// the rectangle (on the overlay canvas its world position is then in screen pixels).
class UiRect : public Component {
public:
    /// Corners of the parent rectangle the element's edges hang from, as fractions of it.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// Point of the element that its position refers to and that it turns and scales about.
    Vec2 pivot{0.5f, 0.5f};
    /// Size added to the anchors' span; the whole size while the anchors are together.
    Vec2 sizeDelta{100.f, 100.f};
    /// Offset of the pivot from the anchor reference point, in the parent's units.
    Vec2 anchoredPosition{0.f, 0.f};

    /// The rectangle of a UI parent object, or null (a canvas or a free-standing element).
    UiRect* parentRect() const;

    /// Displayed width and height in the element's own units.
    Vec2 size() const;
    /// Lower-left corner in local coordinates relative to the pivot.
    Vec2 rectMin() const { return -pivot * size(); }
    /// Position of the pivot relative to the parent's pivot, in the parent's units.
    Vec2 localPivotPosition() const;

    Vec3 worldPosition() const;
    Quat worldRotation() const;
    void setWorldRotation(const Quat& rotation);
    Vec3 localEulerAngles() const;
    void setLocalEulerAngles(const Vec3& degrees);

    /// A point of the overlay screen (pixels, origin bottom-left) in local coordinates
    /// relative to the pivot: where a ray straight into the screen meets the element's
    /// plane. Empty when the element is degenerate (zero scale, or seen edge-on).
    std::optional<Vec2> screenToLocal(const Vec2& screenPoint) const;
    /// True when the screen point falls on the rectangle (edges included).
    bool containsScreenPoint(const Vec2& screenPoint) const;
    /// The middle of the rectangle on the overlay screen (pixels, origin bottom-left).
    Vec2 screenCenter() const;
    /// False when an enabled mask on an ancestor clips the screen point away.
    bool visibleAt(const Vec2& screenPoint) const;

    /// World placement of the element: its axes scaled, its pivot, and its size.
    struct Frame {
        glm::mat3 axes{1.f};
        Vec3 origin{0.f};
        Vec2 size{0.f};
    };
    Frame frame() const;

private:
    friend class Canvas;
    const Canvas* canvas() const;

    // Layout runs several times a frame up the same chains; these spare a type search per
    // level and are checked alive (and against the current parent) before each use.
    mutable Ref<SceneObject> parentObject_;
    mutable Ref<UiRect> parentRect_;
    Ref<Canvas> canvas_;
};

}  // namespace engine
