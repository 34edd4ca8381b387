#pragma once

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/mission/Menu.h"
#include "game/state/SceneNames.h"

namespace menutest {

/// A build with the given menu scene at 0, empty level scenes "Level"1..29 and the three
/// free-roam maps; every background load takes two slices (progress 0.45, then 0.9).
inline std::vector<engine::SceneDefinition> Build(std::string menuName,
                                                  std::function<void(engine::Scene&)> menu) {
    std::vector<engine::SceneDefinition> build;
    build.push_back({std::move(menuName), std::move(menu), 1});
    auto empty = [](engine::Scene&) {};
    for (int k = 1; k <= SceneNames::kLevelCount; ++k)
        build.push_back({SceneNames::Level(k), empty, 2});
    for (const char* map : {SceneNames::Desert, SceneNames::Mountains, SceneNames::Valley})
        build.push_back({map, empty, 2});
    return build;
}

/// Whether an animated panel is meant to be seen.
inline bool Shown(const Menu* panel) {
    auto* anim = panel->getComponent<engine::Animator>();
    return anim && anim->getBool("On");
}

/// Runs frames until the named scene is active; false after `maxFrames`.
inline bool RunUntilScene(engine::Engine& eng, const std::string& name, int maxFrames = 20) {
    for (int i = 0; i < maxFrames; ++i) {
        if (eng.scenes().activeScene().name() == name) return true;
        eng.runFrame();
    }
    return eng.scenes().activeScene().name() == name;
}

}  // namespace menutest
