#pragma once

#include "engine/core/Component.h"

/// A trigger at the edge of the play area: stops the player's vehicle and the follow camera.
class Boundaries : public engine::Behaviour {
public:
    void onTriggerEnter(engine::Collider& other) override;
    /// Scheduled on a crossing; it ends nothing (crossing only stops the car and camera).
    void GameOverCall();
};
