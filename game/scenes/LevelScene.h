#pragma once

#include <string>
#include <string_view>

#include "engine/core/Scene.h"

class GamePlayControl;

/// What loading a level's data gave.
struct LevelLoadResult {
    int number = 0;
    /// Error lines logged, each naming the file, the level or object, and the field.
    int errors = 0;
    /// False when the level was refused (no destination and no finish zone, or no data).
    bool winnable = false;
};

/// The garage family's level scenes "Level"k: the level UI and its mission controller in
/// code, everything else (terrain, spawn, radar, course, hazards) from the level's file.
class LevelScene {
public:
    static void Build(engine::Scene& scene);
    /// Builds a level into `scene` from the text of a level file; `label` names it in error
    /// lines. A level that cannot be won is refused: one error line, and the scene takes
    /// the player back to "MainMenu".
    static LevelLoadResult Load(engine::Scene& scene, std::string_view text,
                                const std::string& label);
    /// Only the UI and the controller (the part every level shares).
    static GamePlayControl* BuildController(engine::Scene& scene, float levelTime, bool timedLevel);

private:
    static void Refuse(engine::Scene& scene);
};
