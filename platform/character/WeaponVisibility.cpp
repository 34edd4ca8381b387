/*
 * Late in each frame, switches the weapon's renderer on or off by looking up the animator's layer
 * 0 state name in a list.
 */
#include "platform/character/WeaponVisibility.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace platform {

void WeaponVisibility::onCreate() {
    weapon = getComponent<engine::MeshRenderer>();
    if (!animator) animator = object()->getComponentInParent<engine::Animator>();
}

bool WeaponVisibility::WeaponStateNow() const {
    const engine::Animator* a = animator.get();
    // Without an animator the weapon counts as hidden, as it does with an empty list.
    if (!a) return false;
    const std::string& state = a->currentStateName(0);
    return std::find(shownInStates.begin(), shownInStates.end(), state) != shownInStates.end();
}

void WeaponVisibility::onLateUpdate() {
    if (engine::MeshRenderer* mesh = weapon.get()) mesh->setEnabled(WeaponStateNow());
}

}  // namespace platform
