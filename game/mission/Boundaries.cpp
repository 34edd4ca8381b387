/*
 * Reacts to the player's vehicle entering the trigger by disabling its controller and the follow
 * camera at once, then setting the shared gameOver flag three seconds later.
 */
#include "game/mission/Boundaries.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/mission/GamePlayControl.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/FollowCamera.h"

void Boundaries::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject* entering = other.object();
    engine::Log::info("{}", entering->name());
    const bool root = entering->compareTag("Player");
    if (!root && !entering->compareTag("PlayerCar")) return;
    // Scheduled before the lookups, so the run ends even if no camera or controller is found. Each
    // tagged collider that enters schedules its own call; a repeat only sets the same flag again.
    invoke(&Boundaries::GameOverCall, 3.f);
    engine::SceneObject* cameraObject = engine::engine().findObject("MyRCCMainCamera");
    auto* camera = cameraObject ? cameraObject->getComponent<platform::FollowCamera>() : nullptr;
    if (camera)
        camera->setEnabled(false);
    else
        engine::Log::error("Boundaries: no follow camera on MyRCCMainCamera");
    // An object tagged Player is expected to carry the controller itself, while for PlayerCar it
    // is sought through the parents.
    auto* car = root ? entering->getComponent<platform::CarController>()
                     : entering->getComponentInParent<platform::CarController>();
    if (car) car->setEnabled(false);
}

// The boundary has stopped the car and the camera; without ending the run the player would
// be stuck.
void Boundaries::GameOverCall() {
    GamePlayControl::gameOver = true;
}
