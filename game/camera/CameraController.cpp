/*
 * Moves the camera horizontally towards the player's position plus an offset, at a speed
 * proportional to the remaining gap.
 */
#include "game/camera/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void CameraController::onUpdate() {
    engine::SceneObject* followed = player.get();
    if (!followed) return;
    // A zero divisor would put the camera at infinity; it holds still instead.
    if (maximumDistance == 0.f) {
        // Logged once per component, since warned is never cleared.
        if (!warned) engine::Log::error("CameraController: maximumDistance is 0; the camera holds");
        warned = true;
        return;
    }
    const float dt = engine::time().deltaTime();
    const engine::Vec3 at = followed->position();
    const engine::Vec3 p = object()->position();
    // With the defaults, a gap of 4 gives 4 / 2 = 2, then 2 * 10 * 0.02 = 0.4 units in a 0.02 s
    // frame.
    movementX = (at.x + offsetX - p.x) / maximumDistance;
    movementZ = (at.z + offsetZ - p.z) / maximumDistance;
    object()->setPosition(p + engine::Vec3((movementX * playerVelocity) * dt, 0.f,
                                           (movementZ * playerVelocity) * dt));
}
