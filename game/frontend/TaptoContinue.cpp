/*
 * Requests scene 1 from the loader by name, then points the shared slot at that load and sets time
 * to normal speed.
 */
#include "game/frontend/TaptoContinue.h"

#include "engine/core/Engine.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/SceneNames.h"

SceneLoadSlot TaptoContinue::async1;

void TaptoContinue::LoadMenu() {
    KivLoadScreen::Instance()->LoadLevel(GetSceneNameByIndex(1).value_or(""), false,
                                         SceneNames::LoadScreen);
    async1.FollowLoader();
    engine::time().setTimeScale(1.f);
}

std::optional<std::string> TaptoContinue::GetSceneNameByIndex(int buildIndex) {
    // The leading :: selects the free function; without it this method would call itself forever.
    return ::GetSceneNameByIndex(buildIndex);
}
