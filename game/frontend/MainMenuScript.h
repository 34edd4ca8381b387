#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/Menu.h"

/// The simple main menu without a garage: a main panel, a play panel with the mission
/// buttons and a loading panel with the mission caption.
class MainMenuScript : public engine::Behaviour {
private:
    engine::Ref<engine::AudioSource> myAudio;

public:
    engine::Ref<GameMenuManager> menuManager;
    engine::Ref<Menu> mainPanel;
    engine::Ref<Menu> playPanel;
    /// Held by the scene; no operation uses it.
    engine::Ref<Menu> levelPanel;
    engine::Ref<Menu> loadingPanel;
    engine::AudioClipPtr click;
    engine::Ref<engine::Text> levelT;

private:
    int levelNum = 1;

public:
    void onCreate() override;
    void onStart() override;

    void Play();
    void Back(const std::string& panel);
    void LevelSelect(int num);
    void StartGame();
    void Quit();

    int LevelNum() const { return levelNum; }

private:
    void Click();
    void Show(const engine::Ref<Menu>& panel);
    void LoadLevel();
};
