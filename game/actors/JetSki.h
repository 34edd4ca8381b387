#pragma once

#include <random>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/RigidBody.h"

/// A watercraft that moves its own object every physics step from a throttle, a steering
/// value and a pitch factor, kept on the water plane at `minY`. A jet ski leans into turns
/// and hops at random moments near full throttle; a boat (`isBoat`) does neither and steers
/// more slowly. Hitting terrain stops it for good.
class JetSki : public engine::Behaviour {
private:
    engine::Ref<engine::RigidBody> rBody;
    engine::Ref<engine::AudioSource> myAudio;

public:
    float minY = 0.f;
    float maxSpeed = 50.f;
    float maxSpeedAngle = 5.f;
    float jumpForce = 400.f;
    float sizeFactor = 1.f;
    engine::AudioClipPtr jumpSound;
    engine::AudioClipPtr hitSound;
    engine::Ref<engine::AudioSource> effectAudio;
    bool isBoat = false;

private:
    float currentSpeed = 0.f;
    float currentTurnAngle = 0.f;
    float currentSpeedAngle = 0.f;
    float currentMinY = 0.f;
    int zRotation = 0;
    int moreTurn = 0;
    bool jump = false;
    bool lerp = false;
    bool forward = false;
    bool reverse = false;
    bool stop = false;

public:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onCollisionBegin(const engine::Collision& collision) override;

    void Move(bool fwd);
    void StopMoving();

    // Read by tests and the scene's UI.
    float CurrentSpeed() const { return currentSpeed; }
    float CurrentTurnAngle() const { return currentTurnAngle; }
    float CurrentSpeedAngle() const { return currentSpeedAngle; }
    float CurrentMinY() const { return currentMinY; }
    bool Jumping() const { return jump; }
    bool Landing() const { return lerp; }
    bool Forward() const { return forward; }
    bool Reverse() const { return reverse; }
    bool Stopped() const { return stop; }

private:
    void StartJump();
    void ScheduleJump();

    // Fixed seed: a headless run hops at the same moments every time.
    std::mt19937 random_{0x5eed};
};
