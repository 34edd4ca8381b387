#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

/// Picks the vehicle a mission spawns: the model on show in the mission menu when the
/// mission was started ("GunSelected") if it is owned, else model 0. It stores the choice
/// in "Car" at creation, before the spawn reads it at start.
class MissionVehicleChoice : public engine::Behaviour {
public:
    /// The model row's object names (their ownership keys), in browsing order.
    std::vector<std::string> models;

    void onCreate() override;
};
