#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

/// Puts the garage build and the platform services into an engine: the build list, and the
/// ad network's callbacks delivered at the end of every frame. Returns the hook id.
int InstallGameServices(engine::Engine& engine);

/// The object that holds the ad service, configured from the settings file. The first
/// scene of a run holds it; it survives every scene change after that.
void AddAdService(engine::Scene& scene);
