/*
 * Reads the "level" block of a parsed level file into a LevelData. Each field is checked on its
 * own, so a bad one costs only its own default and adds one to the caller's error count.
 */
#include "game/scenes/LevelData.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/state/SceneNames.h"
#include "game/util/AssetPath.h"

namespace {

// Numbers are read as doubles and checked before any conversion: a value such as 1e10
// must never reach an integer cast.
bool ReadNumber(const nlohmann::json& block, const char* field, double lo, double hi, bool whole,
                double& out, const std::string& label, int& errors) {
    auto it = block.find(field);
    std::string problem;
    if (it == block.end())
        problem = "missing";
    else if (!it->is_number())
        problem = "must be a number";
    else {
        // The value is stored before it is checked, so after a false return it may hold a rejected
        // number; callers use it only on true.
        out = it->get<double>();
        if (!std::isfinite(out))
            problem = "must be finite";
        else if (whole && out != std::trunc(out))
            problem = "must be a whole number";
        else if (out < lo || out > hi)
            problem = fmt::format("out of range {} to {}", lo, hi);
    }
    if (problem.empty()) return true;
    ++errors;
    engine::Log::error("{}: level, field '{}': {}; left out", label, field, problem);
    return false;
}

}  // namespace

LevelData LevelData::Read(const nlohmann::json& document, const std::string& label, int& errors) {
    LevelData d;
    // The end iterator stands for both a root that is not an object and a missing block, so one
    // test covers the two.
    auto block = document.is_object() ? document.find("level") : document.end();
    if (block == document.end() || !block->is_object()) {
        ++errors;
        engine::Log::error("{}: level, field 'level': missing or not an object; defaults used",
                           label);
        return d;
    }
    double v = 0.0;
    // The lower limit is 1, so a number of 0 in the result means that no valid one was read.
    if (ReadNumber(*block, "number", 1, SceneNames::kLevelCount, true, v, label, errors))
        d.number = static_cast<int>(v);
    if (ReadNumber(*block, "levelTime", 1, 3600, false, v, label, errors))
        d.levelTime = static_cast<float>(v);
    auto timed = block->find("timed");
    if (timed == block->end() || !timed->is_boolean()) {
        ++errors;
        engine::Log::error("{}: level, field 'timed': missing or not a boolean; left out", label);
    } else {
        d.timed = timed->get<bool>();
    }
    return d;
}

// The number is padded to two digits: 7 gives levels/level07.json and 12 gives
// levels/level12.json.
std::string LevelData::PathFor(int number) {
    return AssetPath(fmt::format("levels/level{:02}.json", number));
}
