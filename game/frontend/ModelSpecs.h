#pragma once

#include "engine/core/Component.h"

/// A model of the mission menu's selector: its price in "Cash".
class ModelSpecs : public engine::Behaviour {
public:
    int Worth = 0;
};
