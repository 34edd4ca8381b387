#include "game/mission/CheckPointsControl.h"

#include "engine/core/SceneObject.h"
#include "game/mission/Ring.h"

engine::Ref<CheckPointsControl> CheckPointsControl::instance;

void CheckPointsControl::onCreate() {
    instance = this;
    for (std::size_t i = 0; i < object()->childCount(); ++i)
        if (auto* ring = object()->child(i)->getComponent<Ring>())
            ring->GetMyNum(static_cast<int>(i));
}

void CheckPointsControl::onStart() {
    cpNum = static_cast<int>(object()->childCount());
}

void CheckPointsControl::CheckPointReached() {
    // Nothing reads the count; it stops at zero rather than going negative.
    if (cpNum > 0) cpNum -= 1;
}
