#pragma once

#include "engine/core/Scene.h"

class GamePlayControl;

/// The garage family's level scenes "Level"k: the level UI, its mission controller and the
/// course of the level's data.
class LevelScene {
public:
    static void Build(engine::Scene& scene);
    /// Only the UI and the controller (the part every level shares).
    static GamePlayControl* BuildController(engine::Scene& scene, float levelTime, bool timedLevel);
};
