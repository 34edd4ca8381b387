/*
 * Opens and closes a mission's panels and carries out the moves to other scenes. Replay, Next and
 * Mainmenu reset the shared GameManager flags, switch panels and schedule a private method one
 * second ahead. Each of those picks a build index and ends in LoadThroughLoader, which hands the
 * scene's name to the loader and makes async1 follow the load. Resume stays in the scene and only
 * undoes the pause.
 */
#include "game/frontend/gamplaymanager.h"

#include "engine/core/Engine.h"
#include "game/frontend/GameManager.h"
#include "game/state/KivLoadScreen.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

SceneLoadSlot gamplaymanager::async1;

void gamplaymanager::onStart() {
    // The slot is static and outlives the scene, so it must be emptied here or it would still
    // follow the loader from an earlier request.
    async1.Clear();
    engine::time().setTimeScale(1.f);
    ShowMenu(nullptr);
}

void gamplaymanager::ShowMenu(Menu1* /*menu*/) {
    // The argument is ignored: what opens is CurrentMenu, which is why onStart can pass null.
    if (Menu1* current = CurrentMenu.get()) current->setIsOpen(true);
}

void gamplaymanager::Showothermenu(Menu1* menu) {
    // With no current panel the call does nothing, so the argument is not opened either. Passing
    // null empties CurrentMenu, which turns later calls into no-ops too.
    if (!CurrentMenu) return;
    CurrentMenu = menu;
    if (menu) menu->setIsOpen(true);
}

void gamplaymanager::OtherMenu(Menu1* othermenu) {
    if (othermenu) othermenu->setIsOpen(false);
}

void gamplaymanager::OtherMenuopen(Menu1* othermenu) {
    if (othermenu) othermenu->setIsOpen(true);
}

void gamplaymanager::RestoreVolume() {
    // Only a saved value of 1 raises the volume; otherwise the listener keeps the level it has.
    if (engine::prefs().getInt(PrefKeys::vol) == 1) engine::engine().setListenerVolume(1.f);
}

void gamplaymanager::Resume(Menu1* current_menu) {
    if (Menu1* play = gamplaymenu.get()) play->setIsOpen(true);
    if (current_menu) current_menu->setIsOpen(false);
    RestoreVolume();
    GameManager::GamePaused = false;
    GameManager::PauseOnce = true;
    engine::time().setTimeScale(1.f);
}

void gamplaymanager::Replay(Menu1* current_menu) {
    GameManager::GamePaused = false;
    GameManager::LevelCleared = false;
    if (current_menu) current_menu->setIsOpen(false);
    RestoreVolume();
    engine::time().setTimeScale(1.f);
    invoke(&gamplaymanager::loadlevel, 1.f);
}

void gamplaymanager::Next(Menu1* current_menu) {
    GameManager::GamePaused = false;
    GameManager::LevelCleared = false;
    engine::time().setTimeScale(1.f);
    if (current_menu) current_menu->setIsOpen(false);
    RestoreVolume();
    invoke(&gamplaymanager::loadnextlevel, 1.f);
    engine::time().setTimeScale(1.f);
}

void gamplaymanager::Mainmenu(Menu1* current_menu) {
    GameManager::GamePaused = false;
    GameManager::LevelCleared = false;
    engine::time().setTimeScale(1.f);
    if (Menu1* panel = loadingmenu.get()) panel->setIsOpen(true);
    if (current_menu) current_menu->setIsOpen(false);
    invoke(&gamplaymanager::levelMenu, 1.f);
}

void gamplaymanager::MoreApps() {}

std::optional<std::string> gamplaymanager::GetSceneNameByIndex(int buildIndex) {
    return ::GetSceneNameByIndex(buildIndex);
}

void gamplaymanager::LoadThroughLoader(int buildIndex) {
    // A missing name (past the end of the build) still goes to the loader, which logs it
    // and stays on the loading scene.
    KivLoadScreen::Instance()->LoadLevel(GetSceneNameByIndex(buildIndex).value_or(""), false,
                                         SceneNames::LoadScreen);
    async1.FollowLoader();
    engine::time().setTimeScale(1.f);
}

void gamplaymanager::loadlevel() {
    // The index is read when the delay ends, not at the press. From scene 4, a replay asks for 4
    // and next asks for 5.
    LoadThroughLoader(engine::scenes().activeScene().buildIndex());
}

void gamplaymanager::loadnextlevel() {
    LoadThroughLoader(engine::scenes().activeScene().buildIndex() + 1);
}

void gamplaymanager::levelMenu() {
    LoadThroughLoader(1);
}
