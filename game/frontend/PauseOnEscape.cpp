#include "game/frontend/PauseOnEscape.h"

#include "engine/core/Engine.h"
#include "game/mission/GamePlayControl.h"

void PauseOnEscape::onUpdate() {
    if (!engine::input().keyDown(engine::key::Escape)) return;
    // A cleared or lost run already shows its own panel, which is the way out.
    if (GamePlayControl::levelClear || GamePlayControl::gameOver) return;
    gamplaymanager* m = manager.get();
    if (!m) return;
    m->OtherMenu(playPanel.get());
    m->OtherMenuopen(pausePanel.get());
}
