#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// One gate of a course: a trigger volume that accepts the player while it is the current gate.
class Checkpoint : public engine::Behaviour {
public:
    bool clearCheckPoint = false;
    bool LastCheckPoint = false;
    engine::Ref<engine::SceneObject> ActiveLevelClear;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
};
