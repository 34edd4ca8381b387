/*
 * Wraps Bullet's raycast vehicle, whose wheels are rays cast from the chassis instead of bodies.
 * Engine force, brake and steering are stored per wheel and take effect when the world's step
 * calls the action, which consults the guard and then lets Bullet cast the rays and apply
 * suspension and friction. Speed, poses and compression are therefore results of the latest step.
 * World and chassis are held by reference, not owned.
 */
#include "platform/vehicle/RaycastVehicle.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace platform {

namespace {
btVector3 toBt(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}
engine::Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
}  // namespace

// Bullet's default raycaster takes the closest hit and then drops it when it is a trigger or
// the chassis itself, which leaves the wheel in the air above a trigger. This one skips them
// while searching.
class RaycastVehicle::Raycaster final : public btVehicleRaycaster {
public:
    Raycaster(btDiscreteDynamicsWorld& world, btRigidBody& chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override {
        struct Closest final : btCollisionWorld::ClosestRayResultCallback {
            Closest(const btVector3& a, const btVector3& b, const btRigidBody& own)
                : ClosestRayResultCallback(a, b), chassis(own) {}
            // Rejecting an object here lets the search go on to whatever lies behind it. Zero is
            // left out of the id match, since a chassis with id zero would otherwise ignore every
            // object that also has zero.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (o == &chassis || !o->hasContactResponse()) return false;
                // Triggers and parts riding on the chassis carry its body id.
                if (chassis.getUserIndex2() != 0 && o->getUserIndex2() == chassis.getUserIndex2())
                    return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btRigidBody& chassis;
        };
        Closest cb(from, to, chassis_);
        // The default sub-simplex cast misses a level's 2,000-unit ground box by a good
        // fraction of a wheel, and by a different amount at every point: the car would shake.
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world_.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // Bullet turns the fraction back into a suspension length. With rest length and radius
        // both 0.35 the ray is 0.7 long, so a hit at 0.9 gives 0.63 - 0.35 = 0.28.
        result.m_distFraction = cb.m_closestHitFraction;
        // Bullet's vehicle takes a non-null result as ground contact.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDiscreteDynamicsWorld& world_;
    btRigidBody& chassis_;
};

class RaycastVehicle::Action final : public btActionInterface {
public:
    explicit Action(RaycastVehicle& owner) : owner_(owner) {}
    void updateAction(btCollisionWorld* world, btScalar step) override {
        // The check comes first because Bullet's update goes straight to the chassis. With no
        // guard set, the update always runs.
        if (owner_.guard_ && !owner_.guard_()) return;
        owner_.vehicle_->updateAction(world, step);
    }
    void debugDraw(btIDebugDraw*) override {}

private:
    RaycastVehicle& owner_;
};

RaycastVehicle::RaycastVehicle(btDiscreteDynamicsWorld& world, btRigidBody& chassis)
    : world_(world), chassis_(chassis), raycaster_(std::make_unique<Raycaster>(world, chassis)) {
    btRaycastVehicle::btVehicleTuning tuning;
    vehicle_ = std::make_unique<btRaycastVehicle>(tuning, &chassis, raycaster_.get());
    // Y up, X right, Z forward.
    vehicle_->setCoordinateSystem(0, 1, 2);
    // A sleeping body would not respond to the wheels, so the chassis is kept awake.
    chassis.setActivationState(DISABLE_DEACTIVATION);
    action_ = std::make_unique<Action>(*this);
    world_.addAction(action_.get());
}

RaycastVehicle::~RaycastVehicle() {
    // The world holds a plain pointer to the action, so it must be unregistered before the members
    // are destroyed.
    if (!abandoned_) world_.removeAction(action_.get());
}

int RaycastVehicle::addWheel(const engine::Vec3& connection, bool front, const WheelSetup& setup,
                             float maxSuspensionForce) {
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = setup.stiffness;
    tuning.m_suspensionCompression = setup.dampingCompression;
    tuning.m_suspensionDamping = setup.dampingRelaxation;
    tuning.m_frictionSlip = setup.grip;
    // Bullet wants centimetres: 0.35 becomes 35, which lets the spring compress over its whole
    // rest length.
    tuning.m_maxSuspensionTravelCm = setup.restLength * 100.f;
    tuning.m_maxSuspensionForce = maxSuspensionForce;
    // With +X right and +Z forward, an axle along -X makes +Z the rolling direction.
    btWheelInfo& wheel =
        vehicle_->addWheel(toBt(connection), btVector3(0.f, -1.f, 0.f), btVector3(-1.f, 0.f, 0.f),
                           setup.restLength, setup.radius, tuning, front);
    wheel.m_rollInfluence = setup.rollInfluence;
    // Indices follow the order of adding, and the other methods take this index.
    return vehicle_->getNumWheels() - 1;
}

int RaycastVehicle::wheelCount() const {
    return vehicle_->getNumWheels();
}

// The value stays on the wheel until it is set again, as brake and steering do.
void RaycastVehicle::setEngineForce(int wheel, float force) {
    vehicle_->applyEngineForce(force, wheel);
}

void RaycastVehicle::setBrake(int wheel, float brake) {
    vehicle_->setBrake(brake, wheel);
}

void RaycastVehicle::setSteering(int wheel, float degrees) {
    vehicle_->setSteeringValue(degrees * engine::math::kDeg2Rad, wheel);
}

// Bullet takes the length of the whole velocity and gives it the sign of the forward direction, so
// sideways sliding counts too.
float RaycastVehicle::speedKmh() const {
    return vehicle_->getCurrentSpeedKmHour();
}

WheelPose RaycastVehicle::wheelPose(int wheel) const {
    const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    WheelPose pose;
    // A wheel off the ground hangs at its full rest length.
    const float length = info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength
                                                          : info.getSuspensionRestLength();
    pose.center = fromBt(info.m_chassisConnectionPointCS + info.m_wheelDirectionCS * length);
    pose.steerDegrees = info.m_steering * engine::math::kRad2Deg;
    pose.spinDegrees = info.m_rotation * engine::math::kRad2Deg;
    pose.inContact = info.m_raycastInfo.m_isInContact;
    return pose;
}

float RaycastVehicle::compression(int wheel) const {
    const btWheelInfo& info = vehicle_->getWheelInfo(wheel);
    if (!info.m_raycastInfo.m_isInContact) return 0.f;
    // With a rest length of 0.35 and a current length of 0.28, the result is 0.07.
    return info.getSuspensionRestLength() - info.m_raycastInfo.m_suspensionLength;
}

}  // namespace platform
