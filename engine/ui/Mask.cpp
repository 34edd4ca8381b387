#include "engine/ui/Mask.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

bool Mask::passes(const Vec2& screenPoint) const {
    if (!isActiveAndEnabled()) return true;
    const UiRect* rect = object()->getComponent<UiRect>();
    // A mask without a rectangle has no shape to clip to.
    return !rect || rect->containsScreenPoint(screenPoint);
}

}  // namespace engine
