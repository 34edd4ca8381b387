/*
 * Records a cleared level in the saved preferences, raising the cleared count, the unlocked levels
 * and the unlocked cars separately.
 */
#include "game/state/LevelProgress.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {
struct CarUnlock {
    const char* scene;
    int cars;
};
// Totals, not additions: clearing Level3 means three cars in all.
constexpr CarUnlock kCarUnlocks[] = {{"Level1", 2}, {"Level3", 3}, {"Level7", 4}, {"Level10", 5}};
}  // namespace

int LevelProgress::CarsUnlockedBy(const std::string& sceneName) {
    for (const CarUnlock& u : kCarUnlocks)
        if (sceneName == u.scene) return u.cars;
    return 0;
}

void LevelProgress::ApplyLevelClear(const std::string& sceneName, int buildIndex) {
    auto& prefs = engine::prefs();

    int cleared = prefs.getInt(PrefKeys::levelscleared);
    if (cleared < buildIndex + 1) {
        engine::Log::info("{}", cleared);
        // Goes up by one per call, whatever the build index: 2 becomes 3 even for index 4.
        prefs.setInt(PrefKeys::levelscleared, cleared + 1);
        prefs.setInt(PrefKeys::LevelClear, 1);
    }

    for (int k = 1; k <= SceneNames::kLevelCount; ++k) {
        if (sceneName != SceneNames::Level(k)) continue;
        // Replaying level 2 with 5 unlocked changes nothing; clearing level 5 then opens 6.
        if (prefs.getInt(PrefKeys::UnlockedLevels) <= k)
            prefs.setInt(PrefKeys::UnlockedLevels, k + 1);
        break;
    }

    int cars = CarsUnlockedBy(sceneName);
    if (cars > 0 && prefs.getInt(PrefKeys::UnlockedCars) < cars)
        prefs.setInt(PrefKeys::UnlockedCars, cars);
}
