/*
 * Polls the saved clear count every frame and credits the mission's cash once it exceeds the count
 * taken at start.
 */
#include "game/frontend/MissionCashReward.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/PrefKeys.h"

void MissionCashReward::onStart() {
    clearedAtStart_ = engine::prefs().getInt(PrefKeys::levelscleared);
    paid_ = false;
}

void MissionCashReward::onUpdate() {
    if (paid_) return;
    auto& prefs = engine::prefs();
    if (prefs.getInt(PrefKeys::levelscleared) <= clearedAtStart_) return;
    paid_ = true;
    // The index counts from 0, so mission 0 pays 100 and mission 4 pays 500.
    const int reward = 100 * (mission + 1);
    prefs.setInt(PrefKeys::Cash, prefs.getInt(PrefKeys::Cash) + reward);
    engine::Log::info("Cash +{} (now {})", reward, prefs.getInt(PrefKeys::Cash));
}
