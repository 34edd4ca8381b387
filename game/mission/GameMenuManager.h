#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mission/Menu.h"

/// Keeps exactly one panel current: hides it and shows another on request.
class GameMenuManager : public engine::Behaviour {
public:
    /// Shown at scene start; also the panel the two gameplay-menu operations address.
    engine::Ref<Menu> defaultMenu;

    void onStart() override;

    void ChangeMenu(Menu* menu);
    void DisableGamePlayMenu();
    void EnableGamePlayMenu();

    Menu* current() const { return currentMenu.get(); }

private:
    engine::Ref<Menu> currentMenu;
};
