#pragma once

#include <vector>

#include "engine/core/Engine.h"

/// The five garage vehicles as templates. Each root is tagged "Player" and carries the rigid
/// body, the car controller with the vehicle's handling, the firework sounds, the crash
/// counter and the health; below it a solid "Body" tagged "PlayerCar", the drawn body, cabin
/// and four wheels that follow the raycast wheels, and the wheel trigger with its dust and
/// spray effects.
std::vector<engine::ObjectTemplate> GarageVehicleTemplates();

/// The drawn parts of garage vehicle `vehicle` (1 to 5) standing on the floor below
/// `parent`, for the garage's turntable: no body, controller or sound.
void BuildGarageDisplayModel(engine::SceneObject& parent, int vehicle);
