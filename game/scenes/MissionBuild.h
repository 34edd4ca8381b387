#pragma once

#include <filesystem>
#include <vector>

#include "engine/core/Scene.h"

/// The mission family's build, in build order: the splash at 0, "MainMenu" at 1, mission m
/// ("Level" followed by m + 1) at m + 2 for m = 0..28, then "LoadScreen",
/// "LoadScreenPressToContinue" and "BigScene".
std::vector<engine::SceneDefinition> MissionBuild();

/// The mission family keeps its own preferences file beside the garage family's.
std::filesystem::path MissionPreferencesPath();

/// The splash scene: a timed advance to the menu and a tap-to-continue control.
void BuildSplashScene(engine::Scene& scene);
/// "LoadScreen" with the progress bar and the percentage labels.
void BuildMissionLoadScreen(engine::Scene& scene);
/// "LoadScreenPressToContinue": the bar and a prompt that releases the target on a key.
void BuildPressToContinueScene(engine::Scene& scene);
/// "BigScene": a large map to drive on.
void BuildBigScene(engine::Scene& scene);
