#pragma once

#include "engine/core/Component.h"

/// Logs a watercraft's take-offs and landings ("JetSki take-off", "JetSki landing") so a
/// run can be followed in the log. Sits after the `JetSki` on the same object.
class CraftEvents : public engine::Behaviour {
public:
    void onUpdate() override;

private:
    bool wasJumping_ = false;
    bool wasLanding_ = false;
};
