/*
 * Links a canvas to its object's rectangle, adding one if missing, and reads its scale from an
 * enabled scaler on that object, else 1.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Canvas::onCreate() {
    UiRect* rect = object()->getComponent<UiRect>();
    if (!rect) rect = object()->addComponent<UiRect>();
    rect->canvas_ = this;
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = object()->getComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->scaleFactor(screenSize) : 1.f;
}

}  // namespace engine
