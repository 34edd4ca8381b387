#pragma once

#include "engine/core/Component.h"

/// On the player's vehicle: from the fourth collision with anything but the terrain on, each
/// collision ends the run 2 s later.
class TriggerGameOver : public engine::Behaviour {
private:
    int counter = 0;

public:
    void onCollisionBegin(const engine::Collision& collision) override;
    /// Raises the mission controller's game-over flag.
    void GameOverCall();

    int Counter() const { return counter; }
};
