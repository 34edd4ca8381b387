#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "game/scenes/VehicleTemplates.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace testsupport {

/// Flat ground the way a level lays it ("Terrain", top at y = -1) and a garage vehicle on it.
struct DrivingWorld {
    engine::Engine eng;
    engine::SceneObject* car = nullptr;
    platform::CarController* controller = nullptr;

    DrivingWorld() { platform::VehicleSettings::instance() = {}; }
    ~DrivingWorld() { platform::VehicleSettings::instance() = {}; }

    void flatGround() {
        engine::SceneObject* terrain = eng.createObject("Terrain");
        terrain->setTag("Terrain");
        terrain->setPosition({0.f, -1.5f, 0.f});
        terrain->addComponent<engine::BoxCollider>(engine::Vec3(2000.f, 1.f, 2000.f));
    }

    /// Vehicle `index` of the garage (0 to 4), settled on its wheels.
    void spawn(int index, engine::Vec3 at = {0.f, 0.5f, 0.f}, float yaw = 0.f) {
        auto templates = GarageVehicleTemplates();
        car = eng.instantiate(templates[static_cast<std::size_t>(index)], at,
                              engine::math::euler(0.f, yaw, 0.f));
        controller = car->getComponent<platform::CarController>();
        eng.runSeconds(1.5);
    }

    void drive(float throttle, float steer = 0.f) {
        eng.input().setAxis("Vertical", throttle);
        eng.input().setAxis("Horizontal", steer);
    }
    float speed() const { return controller->speed(); }
};

}  // namespace testsupport
