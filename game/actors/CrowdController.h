#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

/// Which idle behaviour a crowd member shows.
enum class Crowdtype { Dancing = 0, idle = 1, bench = 2 };

/// A crowd member: picks its idle animation at start and is replaced by a ragdoll the first
/// time the player's vehicle hits it.
class CrowdController : public engine::Behaviour {
public:
    Crowdtype myCrowd = Crowdtype::Dancing;
    engine::ObjectTemplate myRagd;

    void onStart() override;
    void onCollisionBegin(const engine::Collision& collision) override;

    bool OneTime() const { return oneTime; }

private:
    engine::Ref<engine::Animator> anim;
    bool oneTime = false;
};
