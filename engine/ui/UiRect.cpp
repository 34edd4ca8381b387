#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {

glm::mat3 localAxes(const SceneObject& o) {
    glm::mat3 m = glm::mat3_cast(o.localRotation());
    const Vec3& s = o.localScale();
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    return m;
}

}  // namespace

UiRect* UiRect::parentRect() const {
    SceneObject* p = object() ? object()->parent() : nullptr;
    if (!p) return nullptr;
    if (parentObject_.get() == p)
        if (UiRect* cached = parentRect_.get()) return cached;
    UiRect* r = p->getComponent<UiRect>();
    parentObject_ = p;
    parentRect_ = r;
    return r;
}

const Canvas* UiRect::canvas() const {
    if (const Canvas* c = canvas_.get()) return c;
    return object()->getComponent<Canvas>();
}

Vec2 UiRect::size() const {
    if (const UiRect* parent = parentRect()) {
        // Anchors together need no parent size: the common case stays a field read.
        if (anchorMin == anchorMax) return sizeDelta;
        return (anchorMax - anchorMin) * parent->size() + sizeDelta;
    }
    if (const Canvas* c = canvas()) return c->screenSize / c->scaleFactor();
    return sizeDelta;
}

Vec2 UiRect::localPivotPosition() const {
    if (const UiRect* parent = parentRect()) {
        Vec2 parentSize = parent->size();
        Vec2 parentMin = -parent->pivot * parentSize;
        return parentMin + glm::mix(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition;
    }
    if (const Canvas* c = canvas()) return pivot * c->screenSize;
    return anchoredPosition;
}

UiRect::Frame UiRect::frame() const {
    SceneObject* o = object();
    Frame parentFrame;
    float canvasScale = 1.f;
    Vec2 local;
    Vec2 ownSize;
    if (const UiRect* parent = parentRect()) {
        parentFrame = parent->frame();
        Vec2 parentMin = -parent->pivot * parentFrame.size;
        ownSize = (anchorMax - anchorMin) * parentFrame.size + sizeDelta;
        local =
            parentMin + glm::mix(anchorMin, anchorMax, pivot) * parentFrame.size + anchoredPosition;
    } else if (const Canvas* c = canvas()) {
        // The overlay is the screen itself: whatever lies above the canvas does not move it.
        // A scaled canvas measures the screen in layout units and draws them larger.
        canvasScale = c->scaleFactor();
        ownSize = c->screenSize / canvasScale;
        local = pivot * c->screenSize;
    } else {
        if (const SceneObject* p = o->parent()) {
            Mat4 m = p->localToWorld();
            parentFrame.axes = glm::mat3(m);
            parentFrame.origin = Vec3(m[3]);
        }
        ownSize = sizeDelta;
        local = anchoredPosition;
    }
    // Keep the object's transform in step with the layout.
    Vec3 localPosition(local, o->localPosition().z);
    o->setLocalPosition(localPosition);

    Frame f;
    f.axes = parentFrame.axes * localAxes(*o) * canvasScale;
    f.origin = parentFrame.axes * localPosition + parentFrame.origin;
    f.size = ownSize;
    return f;
}

Vec3 UiRect::worldPosition() const {
    return frame().origin;
}

Quat UiRect::worldRotation() const {
    return object()->rotation();
}

void UiRect::setWorldRotation(const Quat& rotation) {
    object()->setRotation(rotation);
}

Vec3 UiRect::localEulerAngles() const {
    return object()->localEulerAngles();
}

void UiRect::setLocalEulerAngles(const Vec3& degrees) {
    object()->setLocalEulerAngles(degrees);
}

std::optional<Vec2> UiRect::screenToLocal(const Vec2& screenPoint) const {
    // Projecting the element's plane straight onto the screen drops z: solve
    // screen - origin = u * xAxis + v * yAxis in the screen's x and y.
    Frame f = frame();
    Vec2 ax(f.axes[0]);
    Vec2 ay(f.axes[1]);
    float det = ax.x * ay.y - ax.y * ay.x;
    // Relative to the axes' own lengths, so a small but upright element still converts.
    float scale = glm::length(f.axes[0]) * glm::length(f.axes[1]);
    if (!(scale > 0.f) || std::abs(det) <= 1e-6f * scale) return std::nullopt;
    Vec2 d = screenPoint - Vec2(f.origin);
    return Vec2((d.x * ay.y - d.y * ay.x) / det, (ax.x * d.y - ax.y * d.x) / det);
}

bool UiRect::containsScreenPoint(const Vec2& screenPoint) const {
    std::optional<Vec2> local = screenToLocal(screenPoint);
    if (!local) return false;
    Vec2 min = rectMin();
    Vec2 max = min + size();
    return local->x >= min.x && local->y >= min.y && local->x <= max.x && local->y <= max.y;
}

Vec2 UiRect::screenCenter() const {
    Frame f = frame();
    Vec2 local = (Vec2(0.5f) - pivot) * f.size;
    return Vec2(f.axes * Vec3(local, 0.f) + f.origin);
}

bool UiRect::visibleAt(const Vec2& screenPoint) const {
    for (const SceneObject* o = object()->parent(); o; o = o->parent()) {
        for (const Mask* m : o->getComponents<Mask>())
            if (!m->passes(screenPoint)) return false;
    }
    return true;
}

}  // namespace engine
