#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

namespace platform {

/// The character pack's weapon-visibility switch. While it is on (the component enabled),
/// the weapon's renderer on the same object is shown only during animation states that
/// carry one of `shownInStates`; while it is off it leaves the renderer alone.
class WeaponVisibility : public engine::Behaviour {
public:
    /// Names of the character's animation states in which the weapon is drawn.
    std::vector<std::string> shownInStates;
    /// The character's animator (often on a parent object).
    engine::Ref<engine::Animator> animator;

    void onCreate() override;
    void onLateUpdate() override;
    /// Whether the current state of layer 0 carries a tag.
    bool WeaponStateNow() const;

private:
    engine::Ref<engine::MeshRenderer> weapon;
};

}  // namespace platform
