#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/gamplaymanager.h"
#include "game/mission/Menu.h"

/// The mission family's process-wide game state: resets a level's flags when it starts,
/// pauses on Escape or a pause control, and sends the player to the menu's mission list.
class GameManager : public engine::Behaviour {
public:
    static bool GameOver;
    static bool continue_game;
    static bool LevelCleared;
    static bool GamePaused;

private:
    float move = 0.f;

public:
    engine::Ref<Menu> Levelclear_menu;
    engine::Ref<Menu> Pause_Menu;
    engine::Ref<Menu> GameOver_Menu;
    engine::Ref<Menu> gameplaymenu;
    engine::Ref<gamplaymanager> Manager;

private:
    bool LevelClearedOnce = false;
    bool GameOverOnce = false;

public:
    static bool PauseOnce;

private:
    engine::Ref<engine::AudioSource> audio;

public:
    void onStart() override;
    void onUpdate() override;
    void gamepause();
    void GoToLevelSelectionMenu();

private:
    void Load();
};
