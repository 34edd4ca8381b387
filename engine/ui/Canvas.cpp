#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Canvas::onCreate() {
    UiRect* rect = object()->getComponent<UiRect>();
    if (!rect) rect = object()->addComponent<UiRect>();
    rect->canvas_ = this;
}

}  // namespace engine
