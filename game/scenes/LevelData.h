#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

/// What a level scene of the garage build is made of, read from a data file.
struct LevelData {
    int number = 0;
    float levelTime = 120.f;
    bool timed = true;
    engine::Vec3 start{0.f, 0.5f, 0.f};
    float startYaw = 0.f;
    std::vector<engine::Vec3> destinations;

    /// The entry of `number` in the file at `path`. A missing or malformed file, or a level
    /// it lacks, logs one error line and gives a default level with one destination ahead.
    static LevelData Load(const std::string& path, int number);
    static std::string DefaultPath();
};
