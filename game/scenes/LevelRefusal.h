#pragma once

#include "engine/core/Component.h"

/// Stands in for a level whose data cannot be won: at start it takes the player back to
/// "MainMenu", so the menu stays usable.
class LevelRefusal : public engine::Behaviour {
public:
    void onStart() override;
};
