#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

/// The mission build's mission scenes: mission m is the scene at build index m + 2, filled
/// from its entry in the mission data file.
class MissionScene {
public:
    static void Build(engine::Scene& scene);
    /// The two watercraft: a jet ski and a boat, each a root tagged "Player" with a rigid
    /// body, the `JetSki` and its sounds, and a hull tagged "PlayerCar".
    static engine::ObjectTemplate JetSkiTemplate();
    static engine::ObjectTemplate BoatTemplate();
};
