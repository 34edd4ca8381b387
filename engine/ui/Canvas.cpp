#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Canvas::onCreate() {
    if (!object()->getComponent<UiRect>()) object()->addComponent<UiRect>();
}

}  // namespace engine
