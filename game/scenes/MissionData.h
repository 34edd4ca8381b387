#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

/// The settings of a mission that are not objects of its scene: its kind, countdown and
/// briefing. The course itself (ground, spawn, destinations, gates, zones) and its opening
/// are scene data in the same file, under "objects".
struct MissionData {
    enum class Kind { Destinations, Gates, Rings, Rescue, Ambulance, Valet, JetSki, Boat };

    /// The number the file gives itself; -1 when it gives none.
    int mission = -1;
    Kind kind = Kind::Destinations;
    float levelTime = 120.f;
    bool timed = true;
    std::string briefing;

    bool OnWater() const { return kind == Kind::JetSki || kind == Kind::Boat; }

    /// The "mission" block of a parsed mission file. A missing block, or a missing,
    /// mistyped or unknown field, logs one error line naming `label` and the field and
    /// keeps its default; `errors` counts them.
    static MissionData Read(const nlohmann::json& document, const std::string& label, int& errors);
    /// assets/missions/missionNN.json for mission `mission` (from 0).
    static std::string PathFor(int mission);
};
