#pragma once

#include <vector>

#include "engine/core/Engine.h"

/// The five garage vehicles as templates: a root tagged "Player" with a rigid body, the car
/// controller, an audio source and the firework sounds, a solid hull tagged "PlayerCar" and a
/// wheel trigger below it.
std::vector<engine::ObjectTemplate> GarageVehicleTemplates();
