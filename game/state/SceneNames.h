#pragma once

#include <optional>
#include <string>

/// Scene names the game loads and how a level's name is made.
namespace SceneNames {
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* LoadScreen = "LoadScreen";
inline constexpr const char* LoadScreenPressToContinue = "LoadScreenPressToContinue";
inline constexpr const char* BigScene = "BigScene";
inline constexpr const char* Desert = "Desert";
inline constexpr const char* Mountains = "Mountains";
inline constexpr const char* Valley = "Valley";
inline constexpr int kLevelCount = 29;

/// "Level" followed by the number in decimal, without leading zeros.
std::string Level(int number);
/// The level number of a name "Level"k (k from 1, no leading zeros), or nothing.
std::optional<int> LevelNumber(const std::string& sceneName);
/// Free-roam map of a location number: 1 "Desert", 2 "Mountains", any other "Valley".
const char* FreeRoam(int location);
}  // namespace SceneNames

/// The name of the scene at a build index; past the end logs "Incorrect buildIndex {0}!"
/// and gives nothing.
std::optional<std::string> GetSceneNameByIndex(int buildIndex);
