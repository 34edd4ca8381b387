#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"

/// The on-screen stick: a background image whose first child is the knob. A press or drag
/// on the background sets the game-wide deflection; releasing it centres the stick.
class JoyStick : public engine::Behaviour, public engine::PointerHandler {
private:
    engine::Ref<engine::Image> bgIMG;
    engine::Ref<engine::Image> stickIMG;

public:
    /// Each component in -1..1, length at most 1; zero while released.
    static engine::Vec2 inputVector;

    void onCreate() override;
    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerDrag(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;
};
