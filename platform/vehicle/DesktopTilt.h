#pragma once

#include "engine/core/Component.h"

namespace platform {

/// Stands in for the tilt sensor on a desktop while tilt steering is on: moving the mouse
/// sideways tilts a virtual device, which drifts back level by itself. (The keys tilt it
/// too, inside the car controller.) It writes the "Tilt" axis a phone's sensor would.
class DesktopTilt : public engine::Behaviour {
public:
    /// Tilt per unit of "Mouse X".
    float mouseSensitivity = 0.02f;
    /// Tilt per second back toward level.
    float levelSpeed = 0.5f;

    float tilt() const { return tilt_; }

    void onUpdate() override;
    void onDisable() override;

private:
    float tilt_ = 0.f;
};

}  // namespace platform
