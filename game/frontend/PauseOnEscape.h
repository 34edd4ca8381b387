#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/frontend/Menu1.h"
#include "game/frontend/gamplaymanager.h"

/// Escape freezes a mission with no panel; this opens the pause panel in the same press so
/// the player is never left on a frozen screen (unless the run has ended and its level-clear
/// or game-over panel is up).
class PauseOnEscape : public engine::Behaviour {
public:
    engine::Ref<gamplaymanager> manager;
    engine::Ref<Menu1> pausePanel;
    engine::Ref<Menu1> playPanel;

    void onUpdate() override;
};
