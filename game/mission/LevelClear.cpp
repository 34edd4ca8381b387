/*
 * Fills an indicator while the player stays in the zone and resets it on leaving. A full indicator
 * either sets the shared levelClear flag, which GamePlayControl acts on, or starts a blackout
 * whose delayed second step advances the gate course.
 */
#include "game/mission/LevelClear.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/mission/CheckPoints.h"
#include "game/mission/GamePlayControl.h"

namespace {
bool isPlayer(const engine::SceneObject* o) {
    return o->compareTag("Player") || o->compareTag("PlayerCar");
}
}  // namespace

void LevelClear::onStart() {
    startLoading = false;
    completeImage = 0.f;
}

void LevelClear::onTriggerEnter(engine::Collider& other) {
    engine::Log::info("{}", other.object()->name());
    if (!isPlayer(other.object())) return;
    completeImage = engine::math::lerp(0.f, 1.2f, engine::time().smoothDeltaTime());
    startLoading = true;
    ShowFill(completeImage);
    if (completeImage >= 1.f) engine::Log::info("LevelClear");
}

void LevelClear::onTriggerExit(engine::Collider& other) {
    if (!isPlayer(other.object())) return;
    engine::Log::info("Im Here");
    startLoading = false;
    completeImage = 0.f;
    ShowFill(0.f);
}

void LevelClear::onUpdate() {
    if (!startLoading) return;
    // Each step covers a share of the distance left to 1.5, so the fill slows as it rises. The
    // target lies above 1 because such steps only approach it. From 0, a 0.02 s frame gives 0.03,
    // and 1 is passed after roughly 1.1 s.
    completeImage = engine::math::lerp(completeImage, 1.5f, engine::time().smoothDeltaTime());
    ShowFill(completeImage);
    if (completeImage < 1.f) return;
    ShowFill(0.f);
    // Stops the filling so the completion below happens once per visit.
    startLoading = false;
    if (oneWay) {
        GamePlayControl::levelClear = true;
        return;
    }
    SetBlackout("Start");
    invoke(&LevelClear::BlackOut, 2.f);
}

void LevelClear::BlackOut() {
    if (ambulanceMission)
        if (engine::SceneObject* patient = pickUpPatient.get()) patient->setActive(false);
    SetBlackout("BlackStop");
    engine::SceneObject* courseObject = checkPointObject.get();
    CheckPoints* course = courseObject ? courseObject->getComponent<CheckPoints>() : nullptr;
    if (course)
        course->CheckPointsEnter();
    else
        engine::Log::error("LevelClear {}: no checkpoint course to advance", object()->name());
    // From now on a full indicator takes the oneWay branch and clears the level.
    oneWay = true;
    object()->setActive(false);
    if (rescueMission)
        if (engine::SceneObject* sitting = sittingBackObject.get()) sitting->setActive(true);
}

void LevelClear::ShowFill(float amount) {
    engine::SceneObject* o = parkingImage.get();
    if (!o) return;
    if (auto* image = o->getComponent<engine::Image>()) image->fillAmount = amount;
}

void LevelClear::SetBlackout(const char* parameter) {
    engine::SceneObject* o = blackImage.get();
    if (!o) return;
    if (auto* animator = o->getComponent<engine::Animator>()) animator->setBool(parameter, true);
}
