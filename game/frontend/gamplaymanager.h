#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/Menu1.h"
#include "game/frontend/SceneLoadSlot.h"

/// The in-level panels of a mission and the ways out of it: resume, replay, next and back
/// to the menu, each leaving through the scene loader a second after the press.
class gamplaymanager : public engine::Behaviour {
public:
    /// Watched by `LoadingPercentage2`; holds the loads this manager asks for.
    static SceneLoadSlot async1;
    engine::Ref<Menu1> CurrentMenu;
    engine::Ref<Menu1> gamplaymenu;
    engine::Ref<Menu1> loadingmenu;

    void onStart() override;

    void ShowMenu(Menu1* menu);
    void Showothermenu(Menu1* menu);
    void OtherMenu(Menu1* othermenu);
    void OtherMenuopen(Menu1* othermenu);
    void Resume(Menu1* current_menu);
    void Replay(Menu1* current_menu);
    void Next(Menu1* current_menu);
    void Mainmenu(Menu1* current_menu);
    void MoreApps();

private:
    void loadlevel();
    void loadnextlevel();
    void levelMenu();
    std::optional<std::string> GetSceneNameByIndex(int buildIndex);
    void LoadThroughLoader(int buildIndex);
    static void RestoreVolume();
};
