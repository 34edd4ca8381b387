/*
 * Copies the loader's Progress to the slider unscaled every frame, so the slider's range must
 * match it.
 */
#include "game/frontend/ProgressBar.h"

#include "game/state/KivLoadScreen.h"

void ProgressBar::onStart() {
    slider = getComponent<engine::Slider>();
}

void ProgressBar::onUpdate() {
    if (engine::Slider* s = slider.get())
        s->setValue(static_cast<float>(KivLoadScreen::Instance()->Progress));
}
