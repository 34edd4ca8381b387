#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/state/SceneNames.h"

namespace missiontest {

using Builder = std::function<void(engine::Scene&)>;

/// The mission build's shape with scenes of the test's own: "Splash" 0, "MainMenu" 1,
/// missions "Level"1..29 at 2..30, then "LoadScreen", "LoadScreenPressToContinue" and
/// "BigScene". Every background load takes two slices (progress 0.45, then 0.9).
inline std::vector<engine::SceneDefinition> Build(Builder menu, Builder level = {},
                                                  Builder loadScreen = {},
                                                  Builder pressToContinue = {}) {
    auto orEmpty = [](Builder b) { return b ? b : [](engine::Scene&) {}; };
    std::vector<engine::SceneDefinition> build;
    build.push_back({"Splash", orEmpty({}), 1});
    build.push_back({SceneNames::MainMenu, orEmpty(std::move(menu)), 2});
    for (int k = 1; k <= SceneNames::kLevelCount; ++k)
        build.push_back({SceneNames::Level(k), orEmpty(level), 2});
    build.push_back({SceneNames::LoadScreen, orEmpty(std::move(loadScreen)), 1});
    build.push_back(
        {SceneNames::LoadScreenPressToContinue, orEmpty(std::move(pressToContinue)), 1});
    build.push_back({SceneNames::BigScene, orEmpty({}), 2});
    return build;
}

/// Runs frames until the named scene is active; false after `maxFrames`.
inline bool RunUntilScene(engine::Engine& eng, const std::string& name, int maxFrames = 20) {
    for (int i = 0; i < maxFrames; ++i) {
        if (eng.scenes().activeScene().name() == name) return true;
        eng.runFrame();
    }
    return eng.scenes().activeScene().name() == name;
}

}  // namespace missiontest
