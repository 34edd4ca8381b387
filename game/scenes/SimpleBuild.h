#pragma once

#include <vector>

#include "engine/core/Scene.h"

/// The garage build with the simple main menu (a menu without a garage) as its "MainMenu"
/// scene; the levels return to it by name.
std::vector<engine::SceneDefinition> SimpleBuild();

/// The simple main menu scene: main, play and loading panels of `MainMenuScript`.
void BuildSimpleMenuScene(engine::Scene& scene);
