#pragma once

#include "engine/data/ComponentRegistry.h"

/// Registers the world's actors (people, crowds, scenery) and the audio timers with the
/// scene-file registry, and the people's animator controllers.
void RegisterActorComponents(engine::ComponentRegistry& registry);
