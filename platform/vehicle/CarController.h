#pragma once

#include "engine/core/Component.h"

namespace platform {

/// The vehicle package's car controller as the game sees it: an enable switch (the
/// component's own) and the current speed in km/h, measured from the rigid body on its object
/// each physics step unless a speed was set by hand.
class CarController : public engine::Behaviour {
public:
    float speed() const { return speed_; }
    /// Holds the speed at this value (tests and scripted scenes); stops measuring.
    void setSpeed(float kmh);
    /// Goes back to measuring the speed from the rigid body.
    void measureSpeed() { measured_ = true; }

    void onFixedUpdate() override;

private:
    float speed_ = 0.f;
    bool measured_ = true;
};

}  // namespace platform
