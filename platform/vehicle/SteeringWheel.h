#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace platform {

/// The on-screen steering wheel: a pointer dragged round its centre turns it, up to
/// `maxAngle` either way; released, it springs back to the centre. Its angle goes to the
/// "Steering Wheel" axis (-1 full left .. +1 full right) and turns its own UI element.
class SteeringWheel : public engine::Behaviour, public engine::PointerHandler {
public:
    float maxAngle = 180.f;     // degrees of wheel turn for full lock
    float returnSpeed = 360.f;  // degrees per second back to the centre

    /// Wheel angle in degrees, + clockwise on screen (steering right).
    float angle() const { return angle_; }
    bool held() const { return held_; }

    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerDrag(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    void onUpdate() override;
    void onDisable() override;

private:
    /// Screen angle of a pointer round the wheel's centre, degrees counter-clockwise.
    float PointerAngle(const engine::Vec2& screen) const;
    void Apply();

    float angle_ = 0.f;
    float lastPointer_ = 0.f;
    bool held_ = false;
};

}  // namespace platform
