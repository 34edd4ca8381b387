#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

/// A ragdoll that falls freely for one second of game time and then freezes in place.
class RagdollScript : public engine::Behaviour {
public:
    void onStart() override;
    void RagdOff();

    const std::vector<engine::Ref<engine::RigidBody>>& RigidBodies() const { return rigidBodies; }

private:
    std::vector<engine::Ref<engine::RigidBody>> rigidBodies;
};
