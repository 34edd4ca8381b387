#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "platform/vehicle/CarController.h"

namespace testsupport {

/// A player vehicle as the level logic sees it: a root tagged "Player" with a rigid body and
/// a car controller, a solid hull child tagged "PlayerCar" and a trigger box below it
/// ("WheelTrigger", tagged "PlayerCar") for wheel effects. Gravity is off so the car glides on
/// the velocity a test gives it.
struct TestVehicle {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* hull = nullptr;
    engine::SceneObject* wheels = nullptr;
    engine::RigidBody* body = nullptr;
    platform::CarController* controller = nullptr;

    /// Glides at `velocity` (units per second) from where it is.
    void drive(const engine::Vec3& velocity) const { body->setVelocity(velocity); }
    void stop() const { body->setVelocity(engine::Vec3(0.f)); }
    /// Puts the car somewhere at once; the next physics step sees it there.
    void teleport(const engine::Vec3& position) const { root->setPosition(position); }
};

inline TestVehicle makeVehicle(engine::Engine& eng, const engine::Vec3& position,
                               const std::string& rootTag = "Player",
                               const std::string& name = "PlayerVehicle",
                               engine::SceneObject* parent = nullptr) {
    TestVehicle v;
    v.root = eng.createObject(name, parent);
    v.root->setTag(rootTag);
    v.root->setPosition(position);
    v.hull = v.root->createChild("Hull");
    v.hull->setTag("PlayerCar");
    v.hull->addComponent<engine::BoxCollider>(engine::Vec3(2.f, 1.f, 4.f));
    v.wheels = v.root->createChild("WheelTrigger");
    v.wheels->setTag("PlayerCar");
    v.wheels->setLocalPosition(engine::Vec3(0.f, -0.75f, 0.f));
    v.wheels->addComponent<engine::BoxCollider>(engine::Vec3(1.8f, 0.5f, 3.6f))->setTrigger(true);
    v.controller = v.root->addComponent<platform::CarController>();
    v.body = v.root->addComponent<engine::RigidBody>(1000.f);
    v.body->setUseGravity(false);
    v.body->setFreezeRotation(true);
    return v;
}

/// A static box trigger (a gate, a zone, a water volume) with a tag.
inline engine::SceneObject* makeTriggerBox(engine::Engine& eng, const std::string& name,
                                           const engine::Vec3& position, const engine::Vec3& size,
                                           const std::string& tag = "Untagged",
                                           engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = eng.createObject(name, parent);
    o->setTag(tag);
    o->setPosition(position);
    o->addComponent<engine::BoxCollider>(size)->setTrigger(true);
    return o;
}

}  // namespace testsupport
