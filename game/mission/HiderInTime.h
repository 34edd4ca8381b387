#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

/// Hides a character's weapon a while after an animation event asks, and lets the
/// animation tags show it again.
class HiderInTime : public engine::Behaviour {
public:
    /// After `t` seconds of game time: the weapon-visibility switch off and the weapon's
    /// renderer disabled, whatever the animation does.
    void hide(float t);
    /// The weapon-visibility switch on again.
    void restore();

private:
    engine::Routine HideAfter(float t);
};
