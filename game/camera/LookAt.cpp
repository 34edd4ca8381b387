/*
 * Turns an object towards the camera with world Y as up; without a camera it keeps its rotation.
 */
#include "game/camera/LookAt.h"

void LookAt::onUpdate() {
    if (engine::SceneObject* camera = mainCamera.get())
        object()->lookAt(camera->position(), engine::Vec3(0.f, 1.f, 0.f));
}
