/*
 * Forwards two menu actions to the shared loader; both ask for the same target scene, and only the
 * flag and the loading scene differ.
 */
#include "game/frontend/Example.h"

#include "game/state/KivLoadScreen.h"
#include "game/state/SceneNames.h"

void Example::Loadlevel() {
    KivLoadScreen::Instance()->LoadLevel(SceneNames::BigScene, false, SceneNames::LoadScreen);
}

void Example::Loadlevel2() {
    KivLoadScreen::Instance()->LoadLevel(SceneNames::BigScene, true,
                                         SceneNames::LoadScreenPressToContinue);
}
