/*
 * Ties the opening and briefing components to the names by which mission data refers to them. Each
 * add call registers a type, and the calls chained to it give its keys, the member behind each key
 * and, where needed, limits or a reader of its own. The keys belong to the data format, so
 * renaming one breaks the files that use it.
 */
#include "game/scenes/OpeningComponents.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/data/ComponentRegistry.h"
#include "game/mission/AnimationControl.h"
#include "game/mission/HiderInTime.h"
#include "game/mission/MissionObjectiveText.h"
#include "game/mission/TypeWriter.h"
#include "game/scenes/OpeningSequence.h"
#include "platform/character/WeaponVisibility.h"

using engine::FieldType;
using engine::FieldValue;

namespace {

/// The states a weapon shows in: a list of texts, each bad entry reported and left out.
void ReadShownStates(platform::WeaponVisibility& w, const nlohmann::json& value,
                     const engine::RecordReport& report) {
    // Returning before the clear leaves the weapon's present list as it was.
    if (!value.is_array()) return report("", "must be a list of state names");
    // The data replaces the list and does not add to it. From ["Idle", "", 3] only "Idle" is kept,
    // and entries [1] and [2] are reported.
    w.shownInStates.clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i].is_string() && !value[i].get<std::string>().empty())
            w.shownInStates.push_back(value[i].get<std::string>());
        else
            report("[" + std::to_string(i) + "]", "a state name must be a text");
    }
}

}  // namespace

void RegisterOpeningComponents(engine::ComponentRegistry& r) {
    r.add<AnimationControl>("AnimationControl")
        .field("Camera1", &AnimationControl::Camera1)
        .field("Camera2", &AnimationControl::Camera2)
        .field("GamePlayControl", &AnimationControl::GamePlayControl, "Menu")
        .field("animationPanel", &AnimationControl::animationPanel, "Menu")
        .field("gameMenuManager", &AnimationControl::gameMenuManager)
        .field("valetMission", &AnimationControl::valetMission)
        .field("trafficCar", &AnimationControl::trafficCar)
        .field("OriginalCar", &AnimationControl::OriginalCar)
        .field("valetObject", &AnimationControl::valetObject);
    // The numbers are the limits of each value in seconds, from 0 to 600; `valet` picks which
    // hand-over ends the clip.
    r.add<OpeningSequence>("OpeningSequence")
        .field("control", &OpeningSequence::control, "AnimationControl")
        .field("seconds", &OpeningSequence::seconds, 0.0, 600.0)
        .field("valet", &OpeningSequence::valet)
        .field("guardWeapon", &OpeningSequence::guardWeapon, "HiderInTime")
        .field("hideAfter", &OpeningSequence::hideAfter, 0.0, 600.0);
    r.add<HiderInTime>("HiderInTime");
    r.add<platform::WeaponVisibility>("WeaponVisibility")
        .records("shownInStates", ReadShownStates)
        .field("animator", &platform::WeaponVisibility::animator, "Animator");
    r.add<MissionObjectiveText>("MissionObjectiveText");
    r.add<TypeWriter>("TypeWriter")
        .field("letterPause", &TypeWriter::letterPause, 0.0, 60.0)
        .property("sound", FieldType::String, [](TypeWriter& t, const FieldValue& v) {
            // An empty text means no sound. Otherwise a clip that ClipSynth knows by this name
            // comes first, and makeClip is the fallback. The empty string returned below stands
            // for no problem, so an unknown name gives no error line.
            t.sound = v.text.empty() ? nullptr : engine::ClipSynth::named(v.text);
            if (!v.text.empty() && !t.sound) t.sound = engine::makeClip(v.text, 1.f);
            return std::string();
        });
}
