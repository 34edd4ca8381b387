/*
 * Stores only a flag and asks the loader for its operation on every call, so no pointer is kept
 * here that could go stale.
 */
#include "game/frontend/SceneLoadSlot.h"

#include "game/state/KivLoadScreen.h"

void SceneLoadSlot::Clear() {
    followsLoader_ = false;
}

void SceneLoadSlot::FollowLoader() {
    followsLoader_ = true;
}

engine::SceneLoadOperation* SceneLoadSlot::operation() const {
    if (!followsLoader_) return nullptr;
    return KivLoadScreen::Instance()->CurrentOperation().get();
}
