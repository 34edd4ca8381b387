#include "game/scenes/LevelData.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/util/AssetPath.h"

namespace {

LevelData Fallback(int number) {
    LevelData d;
    d.number = number;
    d.destinations = {{0.f, 0.f, 40.f}};
    return d;
}

engine::Vec3 ReadVec3(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z]");
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

}  // namespace

std::string LevelData::DefaultPath() {
    return AssetPath("levels/garage_levels.json");
}

LevelData LevelData::Load(const std::string& path, int number) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::error("Level data '{}' could not be opened; Level{} uses a default course",
                           path, number);
        return Fallback(number);
    }
    try {
        nlohmann::json root = nlohmann::json::parse(in);
        for (const auto& entry : root.at("levels")) {
            if (entry.at("number").get<int>() != number) continue;
            LevelData d;
            d.number = number;
            d.levelTime = entry.value("levelTime", d.levelTime);
            d.timed = entry.value("timed", d.timed);
            if (entry.contains("start")) d.start = ReadVec3(entry.at("start"));
            d.startYaw = entry.value("startYaw", d.startYaw);
            for (const auto& p : entry.at("destinations")) d.destinations.push_back(ReadVec3(p));
            return d;
        }
        engine::Log::error("Level data '{}' has no Level{}; it uses a default course", path,
                           number);
    } catch (const std::exception& e) {
        engine::Log::error("Level data '{}' is malformed ({}); Level{} uses a default course", path,
                           e.what(), number);
    }
    return Fallback(number);
}
