#pragma once

#include "engine/core/Scene.h"

namespace engine {
class ComponentRegistry;
}

/// The screenshot key of a mission level: F writes "Screen.jpg" and leaves the clock alone,
/// so it cannot undo a pause or a game over.
void AddLevelScreenTools(engine::Scene& scene);

/// The immediate-mode minimap on the player's vehicle in a free-roam map whose data holds a
/// "PatrolCar" for it to track. The vehicles are built in code, so the scene file cannot
/// place a component on them; this adds it to each vehicle the map's spawn can make.
void AddFreeRoamMiniMap(engine::Scene& scene);

/// Scene-file names and fields of the screenshot tools, the patrol loop and the minimap.
void RegisterScreenTools(engine::ComponentRegistry& registry);
