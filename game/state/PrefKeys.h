/*
 * Gives each preference key one shared spelling as a compile-time constant whose value repeats its
 * identifier. The recorder in Replay.cpp snapshots preferences from its own table of these
 * constants, so a key added here and not there is left out of recordings.
 */
#pragma once

/// Every preference key of the save format. Values are 32-bit integers; a key never
/// stored reads 0.
namespace PrefKeys {
// A separate key from LevelClear.
inline constexpr const char* levelscleared = "levelscleared";
inline constexpr const char* LevelClear = "LevelClear";
inline constexpr const char* UnlockedLevels = "UnlockedLevels";
inline constexpr const char* UnlockedCars = "UnlockedCars";
inline constexpr const char* Car = "Car";
inline constexpr const char* MissionSelected = "MissionSelected";
inline constexpr const char* GunSelected = "GunSelected";
inline constexpr const char* LevelSelect = "LevelSelect";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* vol = "vol";
inline constexpr const char* PlayPanel = "PlayPanel";
inline constexpr const char* Cash = "Cash";
inline constexpr const char* Pause = "Pause";
inline constexpr const char* GameOver = "GameOver";
inline constexpr const char* RewardVideo = "RewardVideo";
inline constexpr const char* Load = "Load";
inline constexpr const char* number = "number";
}  // namespace PrefKeys
