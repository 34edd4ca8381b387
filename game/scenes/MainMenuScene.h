#pragma once

#include <string>

#include "engine/core/Scene.h"

/// The garage family's main menu scene.
void BuildMainMenuScene(engine::Scene& scene);
/// A free-roam map ("Desert", "Mountains", "Valley").
void BuildFreeRoamScene(engine::Scene& scene);
