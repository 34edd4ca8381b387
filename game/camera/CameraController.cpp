#include "game/camera/CameraController.h"

#include "engine/core/Engine.h"

void CameraController::onUpdate() {
    engine::SceneObject* followed = player.get();
    if (!followed) return;
    const float dt = engine::time().deltaTime();
    const engine::Vec3 at = followed->position();
    const engine::Vec3 p = object()->position();
    movementX = (at.x + offsetX - p.x) / maximumDistance;
    movementZ = (at.z + offsetZ - p.z) / maximumDistance;
    object()->setPosition(p + engine::Vec3((movementX * playerVelocity) * dt, 0.f,
                                           (movementZ * playerVelocity) * dt));
}
