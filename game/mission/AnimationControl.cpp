/*
 * Starts a level on Camera1 and switches to play when one of two public calls arrives.
 * FinishAnimation goes straight to BeginPlay, while valetMissionFunction swaps the vehicles first.
 */
#include "game/mission/AnimationControl.h"

#include "game/mission/GameMenuManager.h"
#include "game/mission/GamePlayControl.h"

namespace {
// Empty references are skipped, so a level without the valet objects can leave those fields unset.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.get()) o->setActive(active);
}
}  // namespace

void AnimationControl::onStart() {
    SetActive(Camera2, false);
    SetActive(Camera1, true);
}

void AnimationControl::BeginPlay() {
    // Camera2 goes on before Camera1 goes off, so the switch has no moment with both off.
    SetActive(Camera2, true);
    SetActive(Camera1, false);
    if (engine::SceneObject* holder = gameMenuManager.get())
        if (auto* manager = holder->getComponent<GameMenuManager>())
            manager->ChangeMenu(GamePlayControl.get());
    // The opening held the level; its end is when the countdown may run.
    ::GamePlayControl::animPlaying = false;
}

void AnimationControl::FinishAnimation() {
    BeginPlay();
}

void AnimationControl::valetMissionFunction() {
    SetActive(trafficCar, false);
    SetActive(OriginalCar, true);
    SetActive(valetObject, false);
    BeginPlay();
}
