/*
 * Counts collisions with anything not named "Terrain". The counter is tested before it grows, so
 * the fourth hit, seeing 3, is the first to schedule the call.
 */
#include "game/mission/TriggerGameOver.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "game/mission/GamePlayControl.h"

void TriggerGameOver::onCollisionBegin(const engine::Collision& collision) {
    if (collision.object->name() == "Terrain") return;
    if (counter >= 3) invoke(&TriggerGameOver::GameOverCall, 2.f);
    counter += 1;
}

void TriggerGameOver::GameOverCall() {
    GamePlayControl::gameOver = true;
}
