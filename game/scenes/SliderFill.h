#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

/// Draws a slider: the image on this object is filled to the slider's share of its range.
/// A slider holds a value only; without this a loading bar would not show.
class SliderFill : public engine::Behaviour {
public:
    engine::Ref<engine::Slider> slider;

    void onLateUpdate() override;
};
