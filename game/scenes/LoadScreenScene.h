#pragma once

#include "engine/core/Scene.h"

/// The loading scene "LoadScreen": a loading panel that offers an interstitial and then
/// releases the loaded target.
void BuildLoadScreenScene(engine::Scene& scene);
