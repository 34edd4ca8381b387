#pragma once

#include <string>

/// The rule by which clearing a level raises progress and unlocks levels and vehicles.
class LevelProgress {
public:
    /// Applies the rule for the cleared scene (its name and build index).
    static void ApplyLevelClear(const std::string& sceneName, int buildIndex);
    /// "UnlockedCars" after clearing the named scene, or 0 when it unlocks none.
    static int CarsUnlockedBy(const std::string& sceneName);
};
