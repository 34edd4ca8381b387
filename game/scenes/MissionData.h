#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

/// What a mission scene of the mission build is made of, read from a data file: its course
/// kind, countdown, start, course points, opening sequence and briefing.
struct MissionData {
    enum class Kind { Destinations, Gates, Rings, Rescue, Ambulance, Valet, JetSki, Boat };
    enum class Opening { None, Animation, Guard, Valet };

    int mission = 0;
    Kind kind = Kind::Destinations;
    float levelTime = 120.f;
    bool timed = true;
    engine::Vec3 start{0.f, 0.5f, 0.f};
    float startYaw = 0.f;
    std::string briefing;
    Opening opening = Opening::None;
    std::vector<engine::Vec3> destinations;
    std::vector<engine::Vec3> gates;
    std::vector<engine::Vec3> rings;
    std::optional<engine::Vec3> pickup;
    std::optional<engine::Vec3> finish;

    bool OnWater() const { return kind == Kind::JetSki || kind == Kind::Boat; }

    /// The entry of mission `mission` (from 0) in the file at `path`. A missing or malformed
    /// file, a mission it lacks, or an unknown kind logs one error line and gives a default
    /// mission with one destination ahead.
    static MissionData Load(const std::string& path, int mission);
    static std::string DefaultPath();
};
