/*
 * Turns the "mission" block of a parsed mission file into a MissionData value, starting from the
 * defaults and overwriting a field only when the file's value passes its check. Problems are
 * logged and counted, not thrown, so the caller always gets a usable value and decides what to do
 * with the count.
 */
#include "game/scenes/MissionData.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/util/AssetPath.h"

namespace {

using Kind = MissionData::Kind;

// Names are compared exactly, including case. A kind added to the enum can be chosen by a file
// only after it has a row here.
constexpr std::pair<const char*, Kind> kKinds[] = {{"destinations", Kind::Destinations},
                                                   {"gates", Kind::Gates},
                                                   {"rings", Kind::Rings},
                                                   {"rescue", Kind::Rescue},
                                                   {"ambulance", Kind::Ambulance},
                                                   {"valet", Kind::Valet},
                                                   {"jetski", Kind::JetSki},
                                                   {"boat", Kind::Boat}};
}  // namespace

// The number is padded to two digits: mission 0 gives mission00.json and mission 28 gives
// mission28.json.
std::string MissionData::PathFor(int mission) {
    return AssetPath(fmt::format("missions/mission{:02d}.json", mission));
}

MissionData MissionData::Read(const nlohmann::json& document, const std::string& label,
                              int& errors) {
    MissionData d;
    auto fail = [&](const char* field, const std::string& problem) {
        engine::Log::error("{}: mission, field '{}': {}", label, field, problem);
        ++errors;
    };
    auto block = document.find("mission");
    // Without a block every field keeps its default, and this counts as a single error.
    if (block == document.end() || !block->is_object()) {
        fail("mission", "no mission block; a timed destination run");
        return d;
    }
    const nlohmann::json& b = *block;
    // An absent or non-integer number leaves -1, which MissionScene::Load takes as "no number
    // given" and does not compare.
    if (auto it = b.find("number"); it != b.end() && it->is_number_integer())
        d.mission = it->get<int>();
    if (auto it = b.find("kind"); it == b.end() || !it->is_string()) {
        fail("kind", "missing or not a text; destinations");
    } else {
        bool known = false;
        for (const auto& [name, kind] : kKinds) {
            if (*it != name) continue;
            d.kind = kind;
            known = true;
        }
        if (!known) fail("kind", "unknown kind " + it->dump() + "; destinations");
    }
    if (auto it = b.find("levelTime"); it != b.end()) {
        // Zero is refused and 3600 is accepted. Leaving the field out is no error; only a value
        // that is present and unfit is counted, as with the two fields below.
        if (it->is_number() && it->get<double>() > 0.0 && it->get<double>() <= 3600.0)
            d.levelTime = it->get<float>();
        else
            fail("levelTime", "must be a number of seconds from 0 to 3600; kept 120");
    }
    if (auto it = b.find("timed"); it != b.end()) {
        if (it->is_boolean())
            d.timed = it->get<bool>();
        else
            fail("timed", "must be a boolean; kept true");
    }
    if (auto it = b.find("briefing"); it != b.end()) {
        if (it->is_string())
            d.briefing = it->get<std::string>();
        else
            fail("briefing", "must be a text; left empty");
    }
    return d;
}
