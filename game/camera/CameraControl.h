#pragma once

#include <cstdint>

/// Which orbit-camera value a binding changes.
enum class TargetEnum : std::int32_t { Height = 0, Distance = 1, PanX = 2, PanY = 3, Pivot = 4 };

/// Which mouse axis a binding reads.
enum class MouseCodeEnum : std::int32_t { None = 0, ScrollWheel = 1, X = 2, Y = 3 };

/// Binds a mouse axis, a key or both to one orbit-camera value and turns the input into this
/// frame's change of it. A moving axis wins over the key of the same binding.
class CameraControl {
public:
    CameraControl() = default;
    CameraControl(TargetEnum argTarget, int argKeyCode, float argStepSize);
    CameraControl(TargetEnum argTarget, MouseCodeEnum argMouseCode, float argStepSize);
    CameraControl(TargetEnum argTarget, int argKeyCode, MouseCodeEnum argMouseCode,
                  float argStepSize);

    TargetEnum Target() const { return target; }
    void SetTarget(TargetEnum value) { target = value; }
    float StepSize() const { return stepSize; }
    void SetStepSize(float value) { stepSize = value; }
    MouseCodeEnum MouseCode() const { return mouseCode; }
    void SetMouseCode(MouseCodeEnum value) { mouseCode = value; }
    int KeyCode() const { return keyCode; }
    void SetKeyCode(int value) { keyCode = value; }

    /// The bound key is held this frame (never for key code 0).
    bool IsPressed() const;
    /// This frame's change: a moving axis scaled by 100 and the step, else the step per
    /// second while the key is held, else 0.
    float Value() const;

private:
    TargetEnum target = TargetEnum::Distance;
    float stepSize = 1.f;
    MouseCodeEnum mouseCode = MouseCodeEnum::None;
    int keyCode = 0;
};
