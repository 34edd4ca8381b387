#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/frontend/MainMenuManager.h"

/// The name of the vehicle on show in the garage, so a player knows which one a choice
/// gives; written only when the garage pages to another vehicle.
class VehicleCaption : public engine::Behaviour {
public:
    engine::Ref<MainMenuManager> menu;
    engine::Ref<engine::Text> label;
    /// Entry n - 1 names vehicle n.
    std::vector<std::string> names;

    void onUpdate() override;

private:
    int shown_ = 0;
};
