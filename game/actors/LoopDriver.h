#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// Drives its object round a level circle at a steady speed, facing the way it goes: a
/// scenery vehicle that keeps moving without a driver. Moves in the fixed step so a
/// kinematic body on the object pushes what it meets.
class LoopDriver : public engine::Behaviour {
public:
    engine::Vec3 centre{0.f};
    float radius = 50.f;
    /// Metres per second along the circle; negative drives the other way round.
    float speed = 10.f;
    /// Where on the circle it is, in degrees (0 at centre + radius along +Z).
    float angle = 0.f;

    void onStart() override;
    void onFixedUpdate() override;

private:
    void place();
};
