#include "game/frontend/movetonext.h"

#include "engine/core/Engine.h"

void movetonext::onStart() {
    engine::time().setTimeScale(1.f);
    invoke(&movetonext::quon, 4.f);
}

void movetonext::quon() {
    // Past the last scene the engine logs one error line and nothing loads.
    engine::scenes().loadScene(engine::scenes().activeScene().buildIndex() + 1);
}
