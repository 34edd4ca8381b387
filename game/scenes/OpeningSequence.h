#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mission/AnimationControl.h"
#include "game/mission/HiderInTime.h"

/// A mission's opening clip as far as play needs it: the events that the clip fires. At
/// its start it may ask a guard to hide his weapon; at its end it hands over to play.
class OpeningSequence : public engine::Behaviour {
public:
    engine::Ref<AnimationControl> control;
    /// Length of the clip in game seconds.
    float seconds = 3.f;
    /// The valet clip ends with `valetMissionFunction`, any other with `FinishAnimation`.
    bool valet = false;
    engine::Ref<HiderInTime> guardWeapon;
    float hideAfter = 1.5f;

    void onStart() override;
    /// Whether the clip has what it shows: its control, both cameras and the gameplay
    /// panel, and in a valet clip the three objects it swaps.
    bool Complete() const;

private:
    void End();
};
