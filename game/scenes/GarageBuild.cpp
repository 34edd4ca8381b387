/*
 * Lists the scenes of the game in build order, each with its name and the function that fills it.
 */
#include "game/scenes/GarageBuild.h"

#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadScreenScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/state/SceneNames.h"

std::vector<engine::SceneDefinition> GarageBuild() {
    std::vector<engine::SceneDefinition> build;
    build.push_back({SceneNames::MainMenu, BuildMainMenuScene, 3});
    // The main menu takes index 0, so Level(k) lands at index k; LevelScene::Build tells levels
    // apart by scene name.
    for (int k = 1; k <= SceneNames::kLevelCount; ++k)
        build.push_back({SceneNames::Level(k), LevelScene::Build, 6});
    build.push_back({SceneNames::LoadScreen, BuildLoadScreenScene, 1});
    for (const char* map : {SceneNames::Desert, SceneNames::Mountains, SceneNames::Valley})
        build.push_back({map, BuildFreeRoamScene, 6});
    return build;
}
