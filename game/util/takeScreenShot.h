#pragma once

#include <string>

#include "engine/core/Component.h"

/// Keyboard screenshots at three times the screen size, numbered through the preference
/// "number" (G or F10), and a full stop (R) and restart (T) of the game clock.
class takeScreenShot : public engine::Behaviour {
public:
    void onUpdate() override;

private:
    std::string resolution;
};
