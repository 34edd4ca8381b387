#pragma once

#include "engine/core/Component.h"

/// Pays 100 x (mission + 1) into "Cash" the first time a mission is cleared: when the
/// level-clear progress rule raises "levelscleared" while the mission runs.
class MissionCashReward : public engine::Behaviour {
public:
    /// The mission index, from 0.
    int mission = 0;

    void onStart() override;
    void onUpdate() override;

private:
    int clearedAtStart_ = 0;
    bool paid_ = false;
};
