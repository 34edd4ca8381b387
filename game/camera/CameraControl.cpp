/*
 * Turns one binding's input into a signed change for the current frame, scaled by the frame time.
 * The mouse axis is read first, and the key counts only when the axis gives no change.
 */
#include "game/camera/CameraControl.h"

#include "engine/core/Engine.h"

CameraControl::CameraControl(TargetEnum argTarget, int argKeyCode, float argStepSize)
    : target(argTarget), stepSize(argStepSize), keyCode(argKeyCode) {}

CameraControl::CameraControl(TargetEnum argTarget, MouseCodeEnum argMouseCode, float argStepSize)
    : target(argTarget), stepSize(argStepSize), mouseCode(argMouseCode) {}

CameraControl::CameraControl(TargetEnum argTarget, int argKeyCode, MouseCodeEnum argMouseCode,
                             float argStepSize)
    : target(argTarget), stepSize(argStepSize), mouseCode(argMouseCode), keyCode(argKeyCode) {}

bool CameraControl::IsPressed() const {
    // Key code 0 means no key, so the input system is not asked about it.
    return keyCode != 0 && engine::input().key(keyCode);
}

float CameraControl::Value() const {
    const float dt = engine::time().deltaTime();
    float axis = 0.f;
    bool hasAxis = true;
    switch (mouseCode) {
        case MouseCodeEnum::Y:
            axis = engine::input().axis("Mouse Y");
            break;
        case MouseCodeEnum::X:
            axis = engine::input().axis("Mouse X");
            break;
        case MouseCodeEnum::ScrollWheel:
            // Negated: the wheel turned forward brings the camera in.
            axis = 0.f - engine::input().axis("Mouse ScrollWheel");
            break;
        default:
            hasAxis = false;
            break;
    }
    if (hasAxis) {
        // An axis value of 0.1 with step 2 and a 0.02 s frame gives 0.02 * 0.2 * 100 = 0.4. A zero
        // result falls through to the key.
        const float v = dt * ((axis * stepSize) * 100.f);
        if (v != 0.f) return v;
    }
    return IsPressed() ? stepSize * dt : 0.f;
}
