#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace platform {

/// An on-screen button that holds an input axis at `value` while a pointer is down on it:
/// the left and right arrows, the pedals and the handbrake. Several buttons may share an
/// axis; the axis goes back to 0 when the last of them is released.
class TouchAxisButton : public engine::Behaviour, public engine::PointerHandler {
public:
    std::string axis;
    float value = 1.f;

    bool pressed() const { return pressed_; }

    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
    void onDisable() override;

private:
    void Release();
    bool pressed_ = false;
};

}  // namespace platform
