/*
 * Looks up the stored mission number every frame and writes its objective to the label, so a new
 * choice shows without any notification. A number out of range leaves the label as it is.
 */
#include "game/mission/MissionObjectiveText.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/state/PrefKeys.h"

namespace {
constexpr const char* kObjectives[] = {
    "Mission zero Objective",  "Mission one Objective",   "Mission two Objective",
    "Mission three Objective", "Mission four Objective",  "Mission five Objective",
    "Mission six Objective",   "Mission seven Objective", "Mission eight Objective",
    "Mission nine Objective",  "Mission ten Objective",   "Mission eleven Objective",
    "Mission twelve Objective"};
constexpr int kLastMission = 29;
}  // namespace

std::optional<std::string> MissionObjectiveText::ObjectiveFor(int mission) {
    if (mission < 0 || mission > kLastMission) return std::nullopt;
    constexpr int last = static_cast<int>(std::size(kObjectives)) - 1;
    // Later missions share the last text: with 13 entries last is 12, so mission 5 reads entry 5
    // and mission 20 reads entry 12.
    return kObjectives[mission < last ? mission : last];
}

void MissionObjectiveText::onUpdate() {
    auto objective = ObjectiveFor(engine::prefs().getInt(PrefKeys::MissionSelected));
    if (!objective) return;
    if (auto* label = getComponent<engine::Text>()) label->text = *objective;
}
