#include "game/scenes/VehicleTemplates.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/mission/FireworkScript.h"
#include "platform/vehicle/CarController.h"

namespace {

struct VehicleShape {
    const char* name;
    engine::Vec3 hull;
    float mass;
};

constexpr VehicleShape kVehicles[] = {
    {"Hatchback", {1.8f, 1.2f, 3.8f}, 1100.f}, {"Sedan", {1.9f, 1.3f, 4.6f}, 1400.f},
    {"Pickup", {2.0f, 1.6f, 5.2f}, 1900.f},    {"Sports", {1.9f, 1.1f, 4.4f}, 1300.f},
    {"Truck", {2.4f, 2.6f, 7.0f}, 6000.f},
};

void BuildVehicle(engine::SceneObject& root, const VehicleShape& shape) {
    root.setTag("Player");
    engine::SceneObject* hull = root.createChild("Hull");
    hull->setTag("PlayerCar");
    hull->addComponent<engine::BoxCollider>(shape.hull);
    engine::SceneObject* wheels = root.createChild("WheelTrigger");
    wheels->setTag("PlayerCar");
    wheels->setLocalPosition({0.f, -shape.hull.y * 0.5f - 0.25f, 0.f});
    wheels
        ->addComponent<engine::BoxCollider>(
            engine::Vec3(shape.hull.x * 0.9f, 0.5f, shape.hull.z * 0.9f))
        ->setTrigger(true);
    root.addComponent<platform::CarController>();
    auto* body = root.addComponent<engine::RigidBody>(shape.mass);
    body->setUseGravity(false);
    body->setFreezeRotation(true);
    root.addComponent<engine::AudioSource>();
    auto* firework = root.addComponent<FireworkScript>();
    firework->sound = {engine::makeClip("firework-1", 1.2f), engine::makeClip("firework-2", 1.6f)};
}

}  // namespace

std::vector<engine::ObjectTemplate> GarageVehicleTemplates() {
    std::vector<engine::ObjectTemplate> templates;
    for (const VehicleShape& shape : kVehicles)
        templates.push_back(
            {shape.name, [shape](engine::SceneObject& root) { BuildVehicle(root, shape); }});
    return templates;
}
