/*
 * Cameras register with the current engine when enabled and unregister when disabled.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"

namespace engine {

void Camera::onEnable() {
    Engine::current().registerCamera(this);
}
void Camera::onDisable() {
    Engine::current().unregisterCamera(this);
}

}  // namespace engine
