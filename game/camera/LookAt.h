#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A billboard: turns its object every frame so that its forward axis points at a camera.
class LookAt : public engine::Behaviour {
public:
    /// Set in the scene: the object to face.
    engine::Ref<engine::SceneObject> mainCamera;

    void onUpdate() override;
};
