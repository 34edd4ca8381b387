#pragma once

#include "engine/core/Scene.h"

/// The mission build's menu scene "MainMenu": the model row, the mission list, settings
/// and the loading-screen example.
void BuildMissionMenuScene(engine::Scene& scene);
