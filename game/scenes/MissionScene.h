#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

/// The mission build's mission scenes: mission m is the scene at build index m + 2. Its UI,
/// both families' managers and its opening are built in code; the course comes from
/// assets/missions/missionNN.json (the level files' format with a "mission" block).
class MissionScene {
public:
    static void Build(engine::Scene& scene);
    /// Builds mission `mission` into `scene` from the text of a mission file; `label` names
    /// it in error lines. Returns the number of error lines. A file that is no mission data,
    /// or has no player spawn, sends the player back to the menu.
    static int Load(engine::Scene& scene, std::string_view text, const std::string& label,
                    int mission);
    /// The two watercraft of the vehicle file: a jet ski and a boat, each a root tagged
    /// "Player" with a rigid body, the `JetSki` and its sounds, and a hull tagged "PlayerCar".
    static engine::ObjectTemplate JetSkiTemplate();
    static engine::ObjectTemplate BoatTemplate();
};
