/*
 * Checks what clearing a level writes to the preferences, how scene names map to level numbers,
 * and what an untouched preference store returns. ApplyLevelClear is given no engine or store, yet
 * its results are read back from eng, so an Engine has to be alive and its preferences filled
 * before the call. GetSceneNameByIndex works the same way and needs the build set first.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/LevelProgress.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {

// One row of the table: the two unlock counters as stored before the clear and as expected after
// it.
struct ClearCase {
    const char* scene;
    int unlockedLevelsBefore;
    int unlockedCarsBefore;
    int unlockedLevelsAfter;
    int unlockedCarsAfter;
};

class LevelProgressTest : public ::testing::TestWithParam<ClearCase> {
protected:
    engine::LogCapture log;
    engine::Engine eng;
};

TEST_P(LevelProgressTest, UnlocksLevelsAndCars) {
    const ClearCase& c = GetParam();
    auto& prefs = eng.preferences();
    prefs.setInt(PrefKeys::UnlockedLevels, c.unlockedLevelsBefore);
    prefs.setInt(PrefKeys::UnlockedCars, c.unlockedCarsBefore);
    LevelProgress::ApplyLevelClear(c.scene, 3);
    EXPECT_EQ(prefs.getInt(PrefKeys::UnlockedLevels), c.unlockedLevelsAfter);
    EXPECT_EQ(prefs.getInt(PrefKeys::UnlockedCars), c.unlockedCarsAfter);
}

// Clearing Level3 with 3 levels unlocked opens the fourth and raises the cars from 1 to 3. With 5
// already unlocked the level count stays at 5, so clearing an old level does not lower it. Level30
// stays at 30, and Desert and Level07 do not count as level names and change nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelProgressTest,
    ::testing::Values(ClearCase{"Level3", 3, 1, 4, 3}, ClearCase{"Level3", 5, 1, 5, 3},
                      ClearCase{"Level29", 29, 1, 30, 1}, ClearCase{"Level30", 30, 1, 30, 1},
                      ClearCase{"Desert", 4, 2, 4, 2}, ClearCase{"Level07", 7, 1, 7, 1},
                      ClearCase{"Level10", 10, 2, 11, 5}, ClearCase{"Level1", 11, 5, 11, 5},
                      ClearCase{"Level7", 7, 1, 8, 4}));

TEST(LevelProgress, LevelCounterRisesOneStepPerClearUpToTheLevel) {
    engine::LogCapture log;
    engine::Engine eng;
    auto& prefs = eng.preferences();
    prefs.setInt(PrefKeys::levelscleared, 2);
    for (int expected : {3, 4, 5}) {
        prefs.setInt(PrefKeys::LevelClear, 0);
        LevelProgress::ApplyLevelClear("Level4", 4);
        EXPECT_EQ(prefs.getInt(PrefKeys::levelscleared), expected);
        EXPECT_EQ(prefs.getInt(PrefKeys::LevelClear), 1);
    }
    // The counter has gone 2, 3, 4, 5 and now stands one past level 4. A further clear leaves it
    // there, and LevelClear staying 0 shows that the flag is set only when the counter rises.
    prefs.setInt(PrefKeys::LevelClear, 0);
    LevelProgress::ApplyLevelClear("Level4", 4);
    EXPECT_EQ(prefs.getInt(PrefKeys::levelscleared), 5);
    EXPECT_EQ(prefs.getInt(PrefKeys::LevelClear), 0);
    EXPECT_TRUE(log.contains("2") && log.contains("3") && log.contains("4"));
    EXPECT_FALSE(log.contains("5"));
}

TEST(SceneNames, LevelNamesAndBuildIndices) {
    engine::LogCapture log;
    engine::Engine eng;
    EXPECT_EQ(SceneNames::Level(7), "Level7");
    EXPECT_EQ(SceneNames::Level(10), "Level10");
    EXPECT_EQ(SceneNames::LevelNumber("Level10"), 10);
    EXPECT_FALSE(SceneNames::LevelNumber("Level07"));
    EXPECT_FALSE(SceneNames::LevelNumber("Desert"));
    EXPECT_STREQ(SceneNames::FreeRoam(1), "Desert");
    EXPECT_STREQ(SceneNames::FreeRoam(2), "Mountains");
    EXPECT_STREQ(SceneNames::FreeRoam(7), "Valley");

    std::vector<engine::SceneDefinition> build;
    // Gives S0 to S11, so 11 is the last valid index and 12 the first one outside.
    for (int i = 0; i < 12; ++i) build.push_back({"S" + std::to_string(i), nullptr, 1});
    eng.scenes().setBuild(build);
    EXPECT_EQ(GetSceneNameByIndex(11), "S11");
    EXPECT_FALSE(GetSceneNameByIndex(12));
    EXPECT_TRUE(log.containsError("Incorrect buildIndex 12!"));
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(Preferences, FreshInstallReadsZero) {
    engine::Engine eng;
    for (const char* key : {PrefKeys::levelscleared, PrefKeys::Car, PrefKeys::UnlockedLevels,
                            PrefKeys::number, PrefKeys::vol, PrefKeys::Cash})
        EXPECT_EQ(eng.preferences().getInt(key), 0) << key;
}

}  // namespace
