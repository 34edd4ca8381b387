/*
 * Converts between level numbers and scene names, chooses the free-roam map and looks up a scene
 * name by build index. For numbers from 1 up, LevelNumber undoes Level: 12 becomes "Level12",
 * which reads back as 12.
 */
#include "game/state/SceneNames.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace SceneNames {

std::string Level(int number) {
    return "Level" + std::to_string(number);
}

std::optional<int> LevelNumber(const std::string& sceneName) {
    constexpr std::string_view prefix = "Level";
    if (sceneName.size() <= prefix.size() || sceneName.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    std::string_view digits(sceneName.data() + prefix.size(), sceneName.size() - prefix.size());
    // Refuses "Level0" and "Level07", so a number has only one accepted spelling.
    if (digits.front() == '0') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing text ("Level3b") or a number too large for int gives nothing.
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

const char* FreeRoam(int location) {
    if (location == 1) return Desert;
    if (location == 2) return Mountains;
    return Valley;
}

}  // namespace SceneNames

std::optional<std::string> GetSceneNameByIndex(int buildIndex) {
    auto& scenes = engine::Engine::current().scenes();
    if (buildIndex > scenes.sceneCountInBuild() - 1) {
        engine::Log::error("Incorrect buildIndex {0}!", buildIndex);
        return std::nullopt;
    }
    return scenes.sceneNameAt(buildIndex);
}
