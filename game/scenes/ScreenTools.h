#pragma once

#include "engine/core/Scene.h"

class PlayerControl;

/// The screenshot key of a mission level: F writes "Screen.jpg" and leaves the clock alone,
/// so it cannot undo a pause or a game over.
void AddLevelScreenTools(engine::Scene& scene);

/// A free-roam map's tools: both screenshot tools, the numbered one with its clock keys
/// R and T. In "Desert" a patrol vehicle drives a loop and the player's vehicle carries the
/// immediate-mode minimap that tracks it.
void AddFreeRoamScreenTools(engine::Scene& scene, PlayerControl& spawn);
