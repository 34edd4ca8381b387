/*
 * Drives a car through a raycast vehicle and derives its speed, wheel poses and sounds. Each fixed
 * step first makes sure the vehicle matches the current rigid body, then turns steering and
 * throttle into steering, engine force and brake per wheel and adds chassis forces against
 * creeping and rolling. The late update reads wheel poses and speed back for the models and the
 * engine note. Vehicle wheel i is `wheels[i]`, so the list must keep its size and order while a
 * vehicle exists.
 */
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "platform/vehicle/VehicleSettings.h"

namespace platform {

namespace {

float Clamp1(float v) {
    return std::clamp(v, -1.f, 1.f);
}

// Full force up to two thirds of the limit, then falling to none at the limit.
float SpeedCurve(float speed, float limit) {
    // A zero limit means no drive at all, and leaving here keeps the division below defined.
    if (limit <= 0.f) return 0.f;
    // With a limit of 160, 120 km/h leaves (1 - 0.75) * 3 = 0.75 of the force. A negative speed
    // clamps to 1, so a car still rolling slightly the other way gets full force.
    return std::clamp((1.f - speed / limit) * 3.f, 0.f, 1.f);
}

constexpr float kTiltDeadZone = 0.05f;

}  // namespace

// A value from setSpeed wins over everything. Otherwise the vehicle's reading counts, and without
// a vehicle speed_ holds what onFixedUpdate last measured from the body.
float CarController::speed() const {
    if (!measured_) return speed_;
    if (vehicle_) return std::fabs(vehicle_->speedKmh());
    return speed_;
}

// Uses the same order of sources as speed() but keeps the vehicle's sign. The value measured
// without a vehicle is a velocity length, so it cannot show reversing.
float CarController::forwardSpeed() const {
    if (!measured_) return speed_;
    if (vehicle_) return vehicle_->speedKmh();
    return speed_;
}

void CarController::setSpeed(float kmh) {
    speed_ = kmh;
    measured_ = false;
}

// Blends linearly by the share of topSpeed: with the defaults, 80 km/h gives 35 + (8 - 35) * 0.5 =
// 21.5 degrees. Reversing counts by its size, and above topSpeed the limit stays at
// highSpeedSteerAngle.
float CarController::steerLimit(float kmh) const {
    const float t = topSpeed > 0.f ? std::clamp(std::fabs(kmh) / topSpeed, 0.f, 1.f) : 0.f;
    return maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * t;
}

void CarController::onStart() {
    CheckHandling();
}

// A setting that is not finite or lies outside its range goes back to the class default instead of
// the nearest bound, so a topSpeed of 0 becomes 160, not 1. The table points into this object, so
// the write lands in the field itself.
void CarController::CheckHandling() {
    const CarController defaults;
    struct Field {
        const char* name;
        float* value;
        float fallback;
        float min, max;
    };
    Field fields[] = {
        {"motorForce", &motorForce, defaults.motorForce, 0.f, 1e6f},
        {"topSpeed", &topSpeed, defaults.topSpeed, 1.f, 500.f},
        {"reverseSpeed", &reverseSpeed, defaults.reverseSpeed, 0.f, 200.f},
        {"brakeForce", &brakeForce, defaults.brakeForce, 0.f, 1e6f},
        {"handbrakeForce", &handbrakeForce, defaults.handbrakeForce, 0.f, 1e6f},
        {"rollingBrake", &rollingBrake, defaults.rollingBrake, 0.f, 1e5f},
        {"maxSteerAngle", &maxSteerAngle, defaults.maxSteerAngle, 0.f, 80.f},
        {"highSpeedSteerAngle", &highSpeedSteerAngle, defaults.highSpeedSteerAngle, 0.f, 80.f},
        {"steerSpeed", &steerSpeed, defaults.steerSpeed, 0.01f, 100.f},
        {"tiltSpeed", &tiltSpeed, defaults.tiltSpeed, 0.01f, 100.f},
        {"antiRoll", &antiRoll, defaults.antiRoll, 0.f, 1e7f},
        {"wheelSetup.radius", &wheelSetup.radius, defaults.wheelSetup.radius, 0.05f, 3.f},
        {"wheelSetup.restLength", &wheelSetup.restLength, defaults.wheelSetup.restLength, 0.01f,
         3.f},
        {"wheelSetup.stiffness", &wheelSetup.stiffness, defaults.wheelSetup.stiffness, 1.f, 1000.f},
        {"wheelSetup.dampingCompression", &wheelSetup.dampingCompression,
         defaults.wheelSetup.dampingCompression, 0.f, 100.f},
        {"wheelSetup.dampingRelaxation", &wheelSetup.dampingRelaxation,
         defaults.wheelSetup.dampingRelaxation, 0.f, 100.f},
        {"wheelSetup.grip", &wheelSetup.grip, defaults.wheelSetup.grip, 0.01f, 100.f},
        {"wheelSetup.rollInfluence", &wheelSetup.rollInfluence, defaults.wheelSetup.rollInfluence,
         0.f, 1.f},
    };
    for (Field& f : fields) {
        if (std::isfinite(*f.value) && *f.value >= f.min && *f.value <= f.max) continue;
        engine::Log::error("CarController on {}: {} = {} is outside {} to {}; using {}",
                           object()->name(), f.name, *f.value, f.min, f.max, f.fallback);
        *f.value = f.fallback;
    }
}

bool CarController::EnsureVehicle() {
    engine::RigidBody* body = body_.get();
    if (!body) {
        body = getComponent<engine::RigidBody>();
        body_ = body;
    }
    btRigidBody* chassis = body ? body->physicsState().body.get() : nullptr;
    const bool inWorld = chassis && body->physicsState().world && body->isActiveAndEnabled();
    // A vehicle is bound to one Bullet body for life. It is dropped when that body leaves the
    // world, is disabled or has been replaced, and a new one is built below once the conditions
    // hold again.
    if (vehicle_ && (!inWorld || &vehicle_->chassis() != chassis)) ReleaseVehicle();
    if (vehicle_) return true;
    if (!inWorld || wheels.empty() || body->isKinematic()) return false;
    vehicle_ = std::make_unique<RaycastVehicle>(body->physicsState().world->bullet(), *chassis);
    // Each wheel may carry a good share of the car and the bumps on top of it.
    const float maxForce = body->mass() * 9.81f * 4.f;
    // Adding in list order is what makes vehicle and list indices agree. For a 1000 kg body each
    // wheel's suspension may push with up to 39,240 N.
    for (const CarWheel& w : wheels)
        vehicle_->addWheel(w.connection, w.front, wheelSetup, maxForce);
    // The guard holds a Ref instead of this controller and only compares the chassis address, so
    // it can still be asked once the body is gone.
    engine::Ref<engine::RigidBody> ref = body;
    vehicle_->setGuard([ref, chassis] {
        engine::RigidBody* b = ref.get();
        return b && b->physicsState().body.get() == chassis && b->physicsState().world;
    });
    return true;
}

void CarController::ReleaseVehicle() {
    if (!vehicle_) return;
    // The world goes last at engine teardown, but check: a vehicle outliving it must not
    // touch it.
    engine::PhysicsStepper* live =
        engine::Engine::hasCurrent() ? engine::Engine::current().physics() : nullptr;
    auto* world = dynamic_cast<engine::PhysicsWorld*>(live);
    // This has to precede reset(), because the destructor reads the flag to decide whether to
    // unregister from the world. Only the addresses of the worlds are compared.
    if (!world || &world->bullet() != &vehicle_->world()) vehicle_->abandon();
    vehicle_.reset();
}

// Picks one source by mode, leaves -1 to 1 in steer_ and scales it by the limit for the current
// speed. steer_ survives a mode change, so the arrow mode eases on from wherever the previous mode
// left it.
void CarController::ReadSteering(float dt) {
    const engine::Input& in = engine::input();
    const VehicleSettings& settings = VehicleSettings::instance();
    // The keys work in every mode; the on-screen arrows belong to the arrow mode.
    const float keys = Clamp1(in.axis("Horizontal"));
    // The on-screen wheel wins when both mode flags are set, and it acts at once, without easing.
    if (settings.useSteeringWheelForSteering) {
        // The on-screen wheel's angle is the steering; the keys turn it as well.
        steer_ = Clamp1(in.axis(VehicleSettings::kSteeringWheelAxis) + keys);
    } else if (settings.useAccelerometerForSteering) {
        // Without a tilt sensor the keys tilt a virtual device at a steady rate.
        tilt_ = engine::math::moveTowards(tilt_, keys, tiltSpeed * dt);
        // What lies beyond the dead zone is rescaled, so steering starts from zero instead of
        // jumping: a tilt of 0.525 gives (0.525 - 0.05) / 0.95 = 0.5. copysign then restores the
        // side.
        const float t = Clamp1(in.axis(VehicleSettings::kTiltAxis) + tilt_);
        const float magnitude = std::max(0.f, std::fabs(t) - kTiltDeadZone) / (1.f - kTiltDeadZone);
        steer_ = std::copysign(magnitude, t);
    } else {
        const float arrows = Clamp1(keys + in.axis(VehicleSettings::kTouchSteerAxis));
        // Easing applies on release too, so the wheels return to centre at the same rate.
        steer_ = engine::math::moveTowards(steer_, arrows, steerSpeed * dt);
    }
    steerAngle_ = steer_ * steerLimit(speed());
}

void CarController::onFixedUpdate() {
    if (!EnsureVehicle()) {
        // Without a vehicle the body's velocity gives the speed, 10 m/s becoming 36 km/h. A value
        // held by setSpeed is left alone.
        if (measured_)
            if (auto* body = getComponent<engine::RigidBody>())
                speed_ = glm::length(body->velocity()) * 3.6f;
        return;
    }
    const float dt = engine::time().fixedStep();
    const engine::Input& in = engine::input();
    ReadSteering(dt);
    throttle_ = Clamp1(in.axis("Vertical") + in.axis(VehicleSettings::kTouchPedalAxis));
    const bool handbrake =
        in.key(engine::key::Space) || in.axis(VehicleSettings::kHandbrakeAxis) > 0.5f;

    const float fwd = vehicle_->speedKmh();
    float drive = 0.f;  // total force on the driven wheels
    float brake = 0.f;  // total brake force
    // The pedal brakes while the car rolls the other way and drives otherwise. The 1 km/h margin
    // lets a nearly stopped car pull away instead of braking.
    if (throttle_ > 0.f) {
        if (fwd < -1.f)
            brake = brakeForce * throttle_;
        else
            drive = motorForce * throttle_ * SpeedCurve(fwd, topSpeed);
    } else if (throttle_ < 0.f) {
        // Reverse uses half the motor force. throttle_ is negative here, so drive is too: -3000 at
        // full pedal from a standstill with the defaults.
        if (fwd > 1.f)
            brake = brakeForce * -throttle_;
        else
            drive = motorForce * 0.5f * throttle_ * SpeedCurve(-fwd, reverseSpeed);
    } else {
        // Coasting slows the car; at a standstill the brake holds it.
        brake = std::fabs(fwd) < 1.f ? brakeForce : rollingBrake;
    }
    if (throttle_ == 0.f && std::fabs(fwd) < 1.f) HoldOnSlope();
    const int n = vehicle_->wheelCount();
    int driven = 0;
    // With frontWheelDrive off, the rear wheels match and are driven. The total is shared, so 6000
    // over two wheels is 3000 each, and a count of zero skips the division.
    for (const CarWheel& w : wheels) driven += w.front == frontWheelDrive ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        const CarWheel& w = wheels[static_cast<std::size_t>(i)];
        vehicle_->setSteering(i, w.front ? steerAngle_ : 0.f);
        vehicle_->setEngineForce(i,
                                 w.front == frontWheelDrive && driven > 0 ? drive / driven : 0.f);
        // Bullet's brake is an impulse per step.
        float b = brake / static_cast<float>(n);
        // The handbrake can only raise a rear wheel's brake: at full pedal with the defaults and
        // four wheels, max(37.5, 150) gives 150. Those wheels also lose their engine force, so the
        // motor does not work against it.
        if (handbrake && !w.front) b = std::max(b, handbrakeForce * 0.5f);
        if (handbrake && !w.front) vehicle_->setEngineForce(i, 0.f);
        vehicle_->setBrake(i, b * dt);
    }
    ApplyAntiRoll();
}

void CarController::HoldOnSlope() {
    // Bullet integrates gravity before the wheels' friction cancels the velocity, so a braked
    // car on an incline creeps a little every step; static grip holds it instead, as long as
    // the slope is within the tyres' grip.
    int grounded = 0;
    for (int i = 0; i < vehicle_->wheelCount(); ++i)
        grounded += vehicle_->wheelPose(i).inContact ? 1 : 0;
    if (grounded < 3) return;
    btRigidBody& chassis = vehicle_->chassis();
    // The chassis's own up axis serves as the ground normal, which is why at least three wheels
    // must be in contact first.
    const btVector3 up = chassis.getWorldTransform().getBasis().getColumn(1);
    const btVector3 g = chassis.getGravity();
    const btVector3 along = g - up * g.dot(up);
    const float normal = std::fabs(g.dot(up));
    // This holds while the tangent of the slope is at most the grip, so the default of 2 allows
    // about 63 degrees. On anything steeper the car is left to slide.
    if (along.length() > normal * wheelSetup.grip) return;
    // Dividing by the inverse mass turns the acceleration into the force that cancels gravity's
    // pull along the slope.
    chassis.applyCentralForce(-along / chassis.getInvMass());
}

void CarController::ApplyAntiRoll() {
    if (antiRoll <= 0.f) return;
    btRigidBody& chassis = vehicle_->chassis();
    const btTransform& t = chassis.getWorldTransform();
    const btVector3 up = t.getBasis().getColumn(1);
    // Wheels pair up by axle: the same connection z on opposite sides.
    const int n = vehicle_->wheelCount();
    for (int i = 0; i < n; ++i) {
        const CarWheel& left = wheels[static_cast<std::size_t>(i)];
        // Only wheels left of centre start a pair, so no pair is applied twice. A wheel at x = 0
        // takes no part.
        if (left.connection.x >= 0.f) continue;
        for (int j = 0; j < n; ++j) {
            const CarWheel& right = wheels[static_cast<std::size_t>(j)];
            if (right.connection.x <= 0.f || right.front != left.front) continue;
            // Positive when the left side is squeezed more. At 0.10 m against 0.05 m and the
            // default rate, the left is pushed up and the right down with 400 N each, which levels
            // the body without lifting it.
            const float diff = vehicle_->compression(i) - vehicle_->compression(j);
            const btVector3 force = up * (diff * antiRoll);
            const btVector3 l(left.connection.x, left.connection.y, left.connection.z);
            const btVector3 r(right.connection.x, right.connection.y, right.connection.z);
            // Bullet expects the offset from the centre of mass in world axes, so the connection
            // points are rotated but not translated.
            chassis.applyForce(force, t.getBasis() * l);
            chassis.applyForce(-force, t.getBasis() * r);
            break;
        }
    }
}

void CarController::onLateUpdate() {
    PlaceWheelModels();
    if (engine::AudioSource* sound = engineSound.get()) {
        // Half of topSpeed gives a pitch of 0.6 + 0.7 = 1.3. The cap stops the note at 2.28,
        // before the throttle's share, however fast the car goes.
        const float revs = topSpeed > 0.f ? std::min(speed() / topSpeed, 1.2f) : 0.f;
        sound->pitch = 0.6f + 1.4f * revs + (isActiveAndEnabled() ? 0.1f * throttle_ : 0.f);
    }
}

void CarController::onCollisionBegin(const engine::Collision& collision) {
    if (!crashSound || !collision.object || collision.object->name() == "Terrain") return;
    const float impact = glm::length(collision.relativeVelocity);
    if (impact < 2.f) return;  // a scrape, not a crash
    // The second argument grows with the impact: 6 gives 0.4, and 15 or more gives 1.
    if (auto* audio = getComponent<engine::AudioSource>())
        audio->playOneShot(crashSound, std::min(1.f, impact / 15.f));
}

void CarController::PlaceWheelModels() {
    if (!vehicle_) return;
    const int n = std::min<int>(vehicle_->wheelCount(), static_cast<int>(wheels.size()));
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* model = wheels[static_cast<std::size_t>(i)].model.get();
        if (!model) continue;
        const WheelPose pose = vehicle_->wheelPose(i);
        // The pose is in chassis space but is set as a local transform, so each model has to be a
        // direct child of the car's object.
        model->setLocalPosition(pose.center);
        // Spin about the axle applies first, then steering about the vertical. Swapped, the
        // steering axis would turn with the wheel.
        model->setLocalRotation(engine::math::angleAxis(pose.steerDegrees, {0.f, 1.f, 0.f}) *
                                engine::math::angleAxis(pose.spinDegrees, {1.f, 0.f, 0.f}));
    }
}

void CarController::onDisable() {
    // No driving force while off; the car coasts and the rolling brake stops it.
    throttle_ = 0.f;
    if (!vehicle_) return;
    const float dt = engine::time().fixedStep();
    // The vehicle stays registered and Bullet keeps the last inputs, so they are overwritten here;
    // otherwise the car would drive on with them.
    for (int i = 0; i < vehicle_->wheelCount(); ++i) {
        vehicle_->setEngineForce(i, 0.f);
        vehicle_->setBrake(i, rollingBrake / static_cast<float>(vehicle_->wheelCount()) * dt);
    }
}

void CarController::onDestroy() {
    ReleaseVehicle();
}

}  // namespace platform
