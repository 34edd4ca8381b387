/*
 * Accumulates sideways mouse movement into a tilt that levels itself and feeds the steering's tilt
 * axis.
 */
#include "platform/vehicle/DesktopTilt.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

void DesktopTilt::onUpdate() {
    const float before = tilt_;
    tilt_ = std::clamp(tilt_ + engine::input().axis("Mouse X") * mouseSensitivity, -1.f, 1.f);
    tilt_ = engine::math::moveTowards(tilt_, 0.f, levelSpeed * engine::time().deltaTime());
    // Writing only on change leaves the axis to other writers while the tilt rests at zero.
    if (tilt_ != before) engine::input().setAxis(VehicleSettings::kTiltAxis, tilt_);
}

void DesktopTilt::onDisable() {
    tilt_ = 0.f;
    engine::input().setAxis(VehicleSettings::kTiltAxis, 0.f);
}

}  // namespace platform
