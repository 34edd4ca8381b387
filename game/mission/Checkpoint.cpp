/*
 * Runs one gate of a course. A player entering while the gate is open plays the sound; an ordinary
 * gate then advances the course above it and closes, while a final gate shows the finish object
 * that onStart hid.
 */
#include "game/mission/Checkpoint.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/mission/CheckPointSoundEffect.h"
#include "game/mission/CheckPoints.h"

void Checkpoint::onStart() {
    if (!LastCheckPoint) return;
    if (engine::SceneObject* finish = ActiveLevelClear.get()) finish->setActive(false);
}

void Checkpoint::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject* entering = other.object();
    engine::Log::info("{}", entering->name());
    if (!clearCheckPoint) return;
    if (!entering->compareTag("Player") && !entering->compareTag("PlayerCar")) return;
    if (CheckPointSoundEffect* sound = CheckPointSoundEffect::instance.get()) sound->PlaySound();
    CheckPoints* course = object()->getComponentInParent<CheckPoints>();
    if (LastCheckPoint) {
        // A final gate keeps accepting and leaves the counter where it is.
        if (course) course->ChangeColor();
        if (engine::SceneObject* finish = ActiveLevelClear.get()) finish->setActive(true);
        return;
    }
    // Returning here leaves clearCheckPoint set, so the gate stays open and logs again on the next
    // entry.
    if (!course) {
        engine::Log::error("Checkpoint {} has no course above it", object()->name());
        return;
    }
    course->CheckPointsEnter();
    clearCheckPoint = false;
}
