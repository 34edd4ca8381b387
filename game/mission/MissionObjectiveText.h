#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"

/// Shows the objective of the mission chosen in the mission menu on its own label.
class MissionObjectiveText : public engine::Behaviour {
public:
    void onUpdate() override;
    /// The objective of a "MissionSelected" value, or nothing outside 0 to 29.
    static std::optional<std::string> ObjectiveFor(int mission);
};
