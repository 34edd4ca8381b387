#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/CharacterController.h"

/// A pedestrian that walks a loop of waypoints: it turns toward the current one while
/// walking straight ahead and takes the next once within 20 units.
class AIScript : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> waypoints;
    /// The waypoint of the walker now being updated; every walker sets it in its own step.
    static engine::Ref<engine::SceneObject> currentTarget;

    void RotateToTarget(engine::SceneObject* target);

    void onStart() override;
    void onUpdate() override;

    int WaypointNo() const { return waypointNo; }
    int WalkSpeed() const { return walkSpeed; }

private:
    void TurnToward(const engine::Vec3& targetPosition, const engine::Vec3& ownPosition);

    int waypointNo = 0;
    engine::Vec3 moveDirection{0.f};
    int walkSpeed = 0;
    float gravity = 100.f;
    engine::Ref<engine::CharacterController> charController;
    bool hasWaypoints_ = true;
};
