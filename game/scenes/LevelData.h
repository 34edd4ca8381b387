#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

/// The settings of a level that are not objects of its scene: its number and its countdown.
/// The rest of a level (terrain, spawn, course, hazards, radar) is scene data in the same
/// file, under "objects".
struct LevelData {
    int number = 0;
    float levelTime = 120.f;
    bool timed = true;

    /// The "level" block of a parsed level file. A missing, mistyped or out-of-range field
    /// logs one error line naming `label` and the field and keeps its default; `errors`
    /// counts them.
    static LevelData Read(const nlohmann::json& document, const std::string& label, int& errors);
    /// assets/levels/levelNN.json for level `number`.
    static std::string PathFor(int number);
};
