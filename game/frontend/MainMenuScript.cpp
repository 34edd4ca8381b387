#include "game/frontend/MainMenuScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

void MainMenuScript::onCreate() {
    myAudio = getComponent<engine::AudioSource>();
    // Runs before the switcher's start step, which shows its default panel.
    if (!menuManager) {
        engine::Log::error("MainMenuScript: no panel switcher");
        return;
    }
    menuManager->defaultMenu =
        engine::prefs().getInt(PrefKeys::PlayPanel) == 1 ? playPanel : mainPanel;
}

void MainMenuScript::onStart() {
    engine::time().setTimeScale(1.f);
    engine::engine().setListenerVolume(1.f);
    levelNum = 1;
    // The levels spawn vehicle "Car"; with no garage to choose in, the menu starts on
    // vehicle 1 as the garage's main menu does.
    engine::prefs().setInt(PrefKeys::Car, 1);
}

void MainMenuScript::Play() {
    Click();
    Show(playPanel);
}

void MainMenuScript::Back(const std::string& panel) {
    Click();
    Show(panel == "Play" ? playPanel : mainPanel);
}

void MainMenuScript::LevelSelect(int num) {
    Click();
    levelNum = num;
    if (levelT) levelT->text = "MISSION " + std::to_string(levelNum);
    LoadLevel();
}

void MainMenuScript::StartGame() {
    Click();
    LoadLevel();
}

void MainMenuScript::Quit() {
    engine::engine().quit();
}

void MainMenuScript::Click() {
    if (myAudio && click) myAudio->playOneShot(click);
}

void MainMenuScript::Show(const engine::Ref<Menu>& panel) {
    if (!menuManager) {
        engine::Log::error("MainMenuScript: no panel switcher");
        return;
    }
    menuManager->ChangeMenu(panel.get());
}

void MainMenuScript::LoadLevel() {
    std::string sceneName = SceneNames::Level(levelNum);
    // A scene missing from the build would leave the loading panel up for good.
    if (engine::scenes().buildIndexOf(sceneName) < 0) {
        engine::Log::error("MainMenuScript: scene {} is not in the build", sceneName);
        return;
    }
    Show(loadingPanel);
    engine::scenes().loadSceneAsync(sceneName);
}
