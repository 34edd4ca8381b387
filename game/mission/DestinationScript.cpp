#include "game/mission/DestinationScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/mission/FireworkScript.h"
#include "game/mission/PlayerControl.h"

void DestinationScript::onCreate() {
    engine::SceneObject* parent = object()->parent();
    playerCtrl = parent ? parent->getComponent<PlayerControl>() : nullptr;
}

void DestinationScript::onTriggerEnter(engine::Collider& other) {
    // Only the player's vehicle reaches a destination; the walking player does not.
    if (!other.object()->compareTag("PlayerCar")) return;
    // Destroying takes effect at the end of the frame: a second contact in the same step
    // must not advance the chain twice.
    if (object()->destroyPending()) return;
    if (auto* firework = other.object()->root()->getComponent<FireworkScript>())
        firework->CheckPoint();
    engine::SceneObject* following = next.get();
    if (following) following->setActive(true);
    if (PlayerControl* control = playerCtrl.get()) control->ChangeDestination(following);
    engine::engine().destroy(object());
}
