/*
 * Sets the image's fill to the slider's 0..1 share, so 3 in a 2..6 range gives 0.25.
 */
#include "game/scenes/SliderFill.h"

#include <algorithm>

void SliderFill::onLateUpdate() {
    const engine::Slider* s = slider.get();
    auto* image = getComponent<engine::Image>();
    if (!s || !image) return;
    const float range = s->maxValue - s->minValue;
    image->fillAmount =
        range > 0.f ? std::clamp((s->value() - s->minValue) / range, 0.f, 1.f) : 0.f;
}
