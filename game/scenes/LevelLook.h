#pragma once

#include "engine/core/Scene.h"
#include "game/scenes/LevelData.h"

/// A first visual dressing of a garage level until its content comes from scene data: rolling
/// ground with terrain shading (flat where the road runs), the road from the start through
/// every destination, a beacon over each destination, and trees and rocks beside the road.
/// Only renderers: nothing here collides or takes part in play.
class LevelLook {
public:
    static void Dress(engine::Scene& scene, const LevelData& data);
};
