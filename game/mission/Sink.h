#pragma once

#include "engine/core/Component.h"

/// Moves its object steadily down its own downward axis, 100 units per second of game time.
class Sink : public engine::Behaviour {
public:
    void onFixedUpdate() override;
};
