#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// Keeps its camera at a fixed horizontal offset from a player, closing a share of the gap
/// every frame; height and rotation stay as they are.
class CameraController : public engine::Behaviour {
public:
    /// Set in the scene: the object to follow.
    engine::Ref<engine::SceneObject> player;
    float offsetX = -5.f;
    float offsetZ = 0.f;
    /// Divides the gap into a movement rate.
    float maximumDistance = 2.f;
    float playerVelocity = 10.f;

    void onUpdate() override;

private:
    float movementX = 0.f;
    float movementZ = 0.f;
    bool warned = false;
};
