#pragma once

#include "engine/core/Component.h"

/// Captures the screen to "Screen.jpg" each time the F key is released.
class Screenshot : public engine::Behaviour {
public:
    void onUpdate() override;
};
