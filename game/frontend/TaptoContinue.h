#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/Menu1.h"
#include "game/frontend/SceneLoadSlot.h"

/// A control target that sends the player to the menu scene through the loader.
class TaptoContinue : public engine::Behaviour {
public:
    /// Watched by `LoadingPercentage1`; holds the load `LoadMenu` asks for.
    static SceneLoadSlot async1;
    /// Held by the scene; no operation uses it.
    engine::Ref<Menu1> LoadingScreen;

    void LoadMenu();

private:
    std::optional<std::string> GetSceneNameByIndex(int buildIndex);
};
