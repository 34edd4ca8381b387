#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Settings of a scenery vehicle's route points; it does not move.
class MovingCar : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> movingPoint;
};
