#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/HeightFieldCollider.h"

/// Drives a hostile car: it waits at its post, and while the player's car (the root tagged
/// "Player") is within `aggroRadius` of the post it drives at it over the terrain, rams it,
/// backs off for `cooldown` seconds and tries again; once the car has left the radius it
/// drives home. It moves its object in the fixed step, so the kinematic body on the object
/// hits with the speed it drives at and every ram is a real contact.
class EnemyChaser : public engine::Behaviour {
public:
    enum class State { Waiting, Chasing, BackingOff, Returning };

    /// Metres from the post within which the player's car is chased.
    float aggroRadius = 14.f;
    /// Top speed forward in m/s; backing off goes at half of it.
    float speed = 10.f;
    /// m/s^2, speeding up and braking alike.
    float acceleration = 6.f;
    /// Degrees per second at speed; half of it standing.
    float turnSpeed = 90.f;
    /// Seconds spent backing off after a hit.
    float cooldown = 2.5f;
    /// Height of the object's origin above the ground.
    float rideHeight = 0.7f;

    void onStart() override;
    void onFixedUpdate() override;
    void onCollisionBegin(const engine::Collision& collision) override;
    void onCollisionEnd(const engine::Collision& collision) override;

    State state() const { return state_; }
    const engine::Vec3& home() const { return home_; }
    /// Signed speed along its own forward axis, m/s.
    float forwardSpeed() const { return forwardSpeed_; }
    int hits() const { return hits_; }

private:
    engine::SceneObject* findPlayer();
    void findGround();
    /// Ground height and normal under a world point; false where no height field lies.
    bool sampleGround(const engine::Vec3& at, float& height, engine::Vec3& normal) const;
    float heightAt(const engine::Vec3& at) const;

    State state_ = State::Waiting;
    engine::Vec3 home_{0.f};
    float homeYaw_ = 0.f;
    float yaw_ = 0.f;
    float forwardSpeed_ = 0.f;
    float backOffLeft_ = 0.f;
    bool touchingPlayer_ = false;
    int hits_ = 0;
    engine::Ref<engine::SceneObject> player_;
    engine::Ref<engine::HeightFieldCollider> ground_;
};
