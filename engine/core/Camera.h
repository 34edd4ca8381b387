#pragma once

#include "engine/core/Component.h"

namespace engine {

/// A camera on an object; the one tagged "MainCamera" is the main camera.
class Camera : public Component {
public:
    float fieldOfView = 60.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
