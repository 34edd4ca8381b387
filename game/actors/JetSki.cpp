/*
 * Turns throttle flags and the stick into motion in two stages: the frame update eases speed, turn
 * and pitch factor toward their targets, and the fixed step applies them to the object. Hops run
 * on a repeating timer. StartJump pushes the body up and sets `jump`, the first frame below the
 * floor height then sets `lerp` for the landing, and the pitch easing clears both.
 */
#include "game/actors/JetSki.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "game/actors/JoyStick.h"

namespace {
// The member flag `lerp` shadows the function inside the class.
float Lerp(float a, float b, float t) {
    return engine::math::lerp(a, b, t);
}
}  // namespace

void JetSki::onCreate() {
    rBody = getComponent<engine::RigidBody>();
    myAudio = getComponent<engine::AudioSource>();
}

void JetSki::ScheduleJump() {
    std::uniform_real_distribution<float> delay(1.f, 2.f);
    invoke(&JetSki::StartJump, delay(random_));
}

void JetSki::onStart() {
    stop = false;
    currentSpeed = 0.f;
    currentTurnAngle = 0.f;
    currentSpeedAngle = maxSpeedAngle;
    currentMinY = minY;
    // This adds to a base rate of 5, so a jet ski's turn eases at 10 per second and a boat's at 5.
    moreTurn = isBoat ? 0 : 5;
    jump = lerp = forward = reverse = false;
    if (isBoat) {
        zRotation = 0;
    } else {
        ScheduleJump();
        zRotation = 1;
    }
}

void JetSki::onUpdate() {
    const float dt = engine::time().deltaTime();
    float target = 0.f;
    float factor = dt * 0.75f;
    if (forward) {
        target = 1.f;
        factor = dt;
    } else if (reverse) {
        target = -0.3f;
        factor = dt;
    }
    // The flags only choose a target: from rest at dt 0.02 and sizeFactor 1, full throttle gives
    // 0.02 after one frame. Coasting eases toward zero at three quarters of that rate.
    currentSpeed = Lerp(currentSpeed, target, factor * sizeFactor);
    currentTurnAngle = Lerp(currentTurnAngle, JoyStick::inputVector.x * sizeFactor,
                            dt * static_cast<float>(moreTurn + 5));
    if (lerp) {
        currentSpeedAngle = Lerp(currentSpeedAngle, 5.f, dt * 10.f);
        if (currentSpeedAngle >= 2.f) jump = lerp = false;
    } else {
        currentSpeedAngle = Lerp(currentSpeedAngle, maxSpeedAngle, dt * 5.f);
    }
    currentMinY = Lerp(currentMinY, minY, dt * 5.f);

    engine::SceneObject* craft = object();
    engine::Vec3 p = craft->position();
    if (p.y < currentMinY) {
        craft->setPosition({p.x, currentMinY, p.z});
        if (jump && !lerp) {
            lerp = true;
            if (effectAudio) effectAudio->playOneShot(hitSound);
            // Lowering the floor by one unit lets the craft dip after a hop; the easing above then
            // brings it back up to `minY`.
            currentMinY = minY - 1.f;
        }
        // Clearing the velocity on each frame below the floor keeps fall speed from building up.
        if (rBody) rBody->setVelocity(engine::Vec3(0.f));
    }
    if (myAudio) myAudio->pitch = 0.5f + std::fabs(currentSpeed) * 0.5f;
}

void JetSki::onFixedUpdate() {
    if (stop) return;
    engine::SceneObject* craft = object();
    // The distance is per fixed step, not per second: at full speed with maxSpeed 50 it is 1 * 50
    // * 0.01 = 0.5 units.
    craft->translate({0.f, 0.f, currentSpeed * maxSpeed * 0.01f});
    // Scaling by speed means a standing craft cannot turn, and steering flips in reverse.
    craft->rotate(engine::Vec3(0.f, 1.f, 0.f), currentSpeed * currentTurnAngle);
    const engine::Vec3 euler = craft->localEulerAngles();
    craft->setLocalEulerAngles(
        {currentSpeed * currentSpeedAngle, euler.y,
         currentSpeed * (-currentTurnAngle * 15.f) * static_cast<float>(zRotation)});
}

void JetSki::StartJump() {
    if (currentSpeed > 0.9f && !jump && !stop) {
        if (rBody) {
            // Old vertical speed is dropped first so that it does not add to or eat into the push.
            rBody->setVelocity(engine::Vec3(0.f));
            rBody->addForce(engine::Vec3(0.f, 1.f, 0.f) * jumpForce);
        }
        jump = true;
        if (effectAudio) effectAudio->playOneShot(jumpSound);
    }
    // Scheduled again even when no hop took place; otherwise one slow moment would end the chain
    // of hops.
    ScheduleJump();
}

void JetSki::onCollisionBegin(const engine::Collision& collision) {
    if (!collision.object || !collision.object->compareTag("Terrain")) return;
    if (!stop) stop = true;
}

// Forward to reverse takes one call, but reverse to forward takes two: the first Move(true) only
// clears `reverse`, and the next sets `forward`.
void JetSki::Move(bool fwd) {
    if (!reverse) forward = fwd;
    if (!forward) reverse = !fwd;
}

void JetSki::StopMoving() {
    forward = false;
    reverse = false;
}
