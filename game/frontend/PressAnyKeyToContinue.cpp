/*
 * Holds a loaded scene back until a key is pressed, learning from a loader callback when it is
 * ready.
 */
#include "game/frontend/PressAnyKeyToContinue.h"

#include "engine/core/Engine.h"
#include "game/state/KivLoadScreen.h"

void PressAnyKeyToContinue::onStart() {
    text = getComponent<engine::Text>();
    if (text) text->setEnabled(false);
    KivLoadScreen::Instance()->AddOnStartWaitingEventToActivateScene(
        [self = engine::Ref<PressAnyKeyToContinue>(this)] {
            // The component may be gone when the loader calls back, so the lambda holds a Ref and
            // tests it.
            if (!self) return;
            if (self->text) self->text->setEnabled(true);
            self->sceneIsReady = true;
        });
}

void PressAnyKeyToContinue::onUpdate() {
    if (sceneIsReady && engine::input().anyKeyDown()) KivLoadScreen::Instance()->ActivateScene();
}
