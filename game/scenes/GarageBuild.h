#pragma once

#include <vector>

#include "engine/core/Scene.h"

/// The garage family's build, in build order: "MainMenu" at 0, "Level"k at k for k = 1..29,
/// "LoadScreen" at 30, then the free-roam maps "Desert", "Mountains" and "Valley".
std::vector<engine::SceneDefinition> GarageBuild();
