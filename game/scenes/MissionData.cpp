#include "game/scenes/MissionData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/util/AssetPath.h"

namespace {

MissionData Fallback(int mission) {
    MissionData d;
    d.mission = mission;
    d.destinations = {{0.f, 0.f, 40.f}};
    return d;
}

engine::Vec3 ReadVec3(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z]");
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

std::vector<engine::Vec3> ReadPoints(const nlohmann::json& entry, const char* key) {
    std::vector<engine::Vec3> out;
    if (entry.contains(key))
        for (const auto& p : entry.at(key)) out.push_back(ReadVec3(p));
    return out;
}

MissionData::Kind ReadKind(const std::string& name) {
    using K = MissionData::Kind;
    static const std::pair<const char*, K> kinds[] = {{"destinations", K::Destinations},
                                                      {"gates", K::Gates},
                                                      {"rings", K::Rings},
                                                      {"rescue", K::Rescue},
                                                      {"ambulance", K::Ambulance},
                                                      {"valet", K::Valet},
                                                      {"jetski", K::JetSki},
                                                      {"boat", K::Boat}};
    for (const auto& [n, k] : kinds)
        if (name == n) return k;
    throw std::runtime_error("unknown kind '" + name + "'");
}

MissionData::Opening ReadOpening(const std::string& name) {
    using O = MissionData::Opening;
    if (name.empty()) return O::None;
    if (name == "animation") return O::Animation;
    if (name == "guard") return O::Guard;
    if (name == "valet") return O::Valet;
    throw std::runtime_error("unknown opening '" + name + "'");
}

}  // namespace

std::string MissionData::DefaultPath() {
    return AssetPath("missions/missions.json");
}

MissionData MissionData::Load(const std::string& path, int mission) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::error(
            "Mission data '{}' could not be opened; mission {} uses a default course", path,
            mission);
        return Fallback(mission);
    }
    try {
        nlohmann::json root = nlohmann::json::parse(in);
        for (const auto& entry : root.at("missions")) {
            if (entry.at("mission").get<int>() != mission) continue;
            MissionData d;
            d.mission = mission;
            d.kind = ReadKind(entry.at("kind").get<std::string>());
            d.levelTime = entry.value("levelTime", d.levelTime);
            d.timed = entry.value("timed", d.timed);
            if (entry.contains("start")) d.start = ReadVec3(entry.at("start"));
            d.startYaw = entry.value("startYaw", d.startYaw);
            d.briefing = entry.value("briefing", std::string());
            d.opening = ReadOpening(entry.value("opening", std::string()));
            d.destinations = ReadPoints(entry, "destinations");
            d.gates = ReadPoints(entry, "gates");
            d.rings = ReadPoints(entry, "rings");
            if (entry.contains("pickup")) d.pickup = ReadVec3(entry.at("pickup"));
            if (entry.contains("finish")) d.finish = ReadVec3(entry.at("finish"));
            return d;
        }
        engine::Log::error("Mission data '{}' has no mission {}; it uses a default course", path,
                           mission);
    } catch (const std::exception& e) {
        engine::Log::error("Mission data '{}' is malformed ({}); mission {} uses a default course",
                           path, e.what(), mission);
    }
    return Fallback(mission);
}
