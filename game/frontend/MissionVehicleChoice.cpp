/*
 * Turns the menu's selection, counted from 0, into the number counted from 1 that is stored in
 * Car.
 */
#include "game/frontend/MissionVehicleChoice.h"

#include "engine/core/Engine.h"
#include "game/state/PrefKeys.h"

void MissionVehicleChoice::onCreate() {
    auto& prefs = engine::prefs();
    const int shown = prefs.getInt(PrefKeys::GunSelected);
    int chosen = 0;
    // Index 0 skips the ownership check, and an index outside the list falls back to it, giving
    // Car = 1.
    if (shown > 0 && shown < static_cast<int>(models.size()) &&
        prefs.getInt(models[static_cast<std::size_t>(shown)]) == 1)
        chosen = shown;
    prefs.setInt(PrefKeys::Car, chosen + 1);
}
