/*
 * Moves a walker round a loop of waypoints by setting its CharacterController's velocity. onStart
 * caches the controller and notes whether there is a route; each onUpdate turns partway toward the
 * current waypoint, then drives along the object's own forward axis, so paths curve.
 */
#include "game/actors/AIScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

engine::Ref<engine::SceneObject> AIScript::currentTarget;

void AIScript::onStart() {
    waypointNo = 0;
    charController = object()->getComponent<engine::CharacterController>();
    if (waypoints.empty()) {
        // Nothing to walk to: say so once and stand still.
        hasWaypoints_ = false;
        engine::Log::error("AIScript on '{}' has no waypoints; it stands still", object()->name());
    }
}

void AIScript::RotateToTarget(engine::SceneObject* target) {
    if (target) TurnToward(target->position(), object()->position());
}

void AIScript::TurnToward(const engine::Vec3& targetPosition, const engine::Vec3& ownPosition) {
    const float dt = engine::time().deltaTime();
    // Covers 2 * dt of the remaining turn, 4% at dt 0.02, so turning eases off as it lines up.
    object()->setRotation(engine::math::slerp(
        object()->rotation(), engine::math::lookRotation(targetPosition - ownPosition), 2.f * dt));
}

void AIScript::onUpdate() {
    engine::CharacterController* controller = charController.get();
    if (!hasWaypoints_) {
        if (controller) controller->setVelocity(engine::Vec3(0.f));
        return;
    }
    currentTarget = waypoints[static_cast<std::size_t>(waypointNo)].get();
    engine::SceneObject* target = currentTarget.get();
    // Positions read once: each read walks the hierarchy, and there are many walkers.
    const engine::Vec3 own = object()->position();
    if (target) {
        const engine::Vec3 targetPosition = target->position();
        TurnToward(targetPosition, own);
        moveDirection = targetPosition - own;
        // Height counts in this distance. walkSpeed stays 0 until a waypoint is more than 20 units
        // off.
        if (glm::length(moveDirection) <= 20.f)
            waypointNo = (waypointNo + 1) % static_cast<int>(waypoints.size());
        else
            walkSpeed = 10;
    }
    const float dt = engine::time().deltaTime();
    // Reused as this frame's displacement: on level heading at dt 0.02 and speed 10, 0.2 forward
    // and 2 down, so 10 and 100 units per second below.
    moveDirection =
        object()->transformDirection(engine::Vec3(0.f, 0.f, dt * static_cast<float>(walkSpeed)));
    moveDirection.y -= gravity * dt;
    // The controller takes a velocity; this frame's displacement over this frame's time.
    if (controller && dt > 0.f) controller->setVelocity(moveDirection / dt);
}
