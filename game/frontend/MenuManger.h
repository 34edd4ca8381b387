#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/frontend/Menu1.h"
#include "game/frontend/SceneLoadSlot.h"

/// The mission menu: a row of models to take or buy, the mission list with its locks, the
/// sound switch, the quality levels, and the delayed start of the chosen mission.
class MenuManger : public engine::Behaviour {
public:
    engine::Ref<Menu1> StoreMenu;
    /// The models in browsing order; each carries a `ModelSpecs`, its name is its ownership key.
    std::vector<engine::Ref<engine::SceneObject>> Models;
    engine::Ref<engine::SceneObject> Model;

private:
    int Length_Model = 0;
    int i_Model = 0;
    int Cur_Model = 0;

public:
    /// Watched by `LoadingPercentage`; holds the loads this menu asks for.
    static SceneLoadSlot async2;
    engine::Ref<Menu1> CurrentMenu;
    engine::Ref<Menu1> loading;
    engine::Ref<engine::SceneObject> LockImage;
    engine::Ref<engine::SceneObject> AcceptBtn;
    engine::Ref<engine::SceneObject> LockGun;
    engine::Ref<engine::SceneObject> AcceptGun;
    engine::Ref<engine::SceneObject> soundOn;
    engine::Ref<engine::SceneObject> soundOFF;
    /// One graphic per mission, by mission index from 0.
    std::vector<engine::Ref<engine::SceneObject>> GraphicArray;
    engine::Ref<Menu1> levelSelectionMenu;
    engine::Ref<engine::Text> WorthText;
    engine::Ref<engine::SceneObject> mainMenuScreen;
    static bool txt_bool;
    static bool sound_bool;
    engine::Ref<engine::Text> sound;
    static engine::Ref<MenuManger> instance;

    void onStart() override;
    void onUpdate() override;

    void ProcessLevels();
    void ShowMenu(Menu1* menu);
    void Showothermenu(Menu1* menu);
    void othermenuopen(Menu1* menu);
    void OtherMenu(Menu1* othermenu);
    void Next_Model();
    void Prev_Model();
    void BuyBtn();
    void Level_selected(int selected);
    void Load_Level1();
    void LoadLevel(int levelNumber);
    void SoundOn();
    void SoundOff();
    void High_Quality();
    void Med_Quality();
    void Low_Quality();
    void Quit();
    void MoreApps();

    int CurModel() const { return Cur_Model; }

private:
    void level1load();
    std::optional<std::string> GetSceneNameByIndex(int buildIndex);
    void RefreshModel();
    void LoadThroughLoader(const std::string& sceneName);
};
