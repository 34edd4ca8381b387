#include "game/frontend/PauseOnEscape.h"

#include "engine/core/Engine.h"

void PauseOnEscape::onUpdate() {
    if (!engine::input().keyDown(engine::key::Escape)) return;
    gamplaymanager* m = manager.get();
    if (!m) return;
    m->OtherMenu(playPanel.get());
    m->OtherMenuopen(pausePanel.get());
}
