#include "game/scenes/VehicleTemplates.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/CarHealthManager.h"
#include "game/mission/FireworkScript.h"
#include "game/mission/TriggerGameOver.h"
#include "game/mission/WheelTriggers.h"
#include "platform/camera/PropsDescriptor.h"
#include "platform/vehicle/CarController.h"

namespace {

struct VehicleShape {
    const char* name;
    engine::Vec3 hull;  // body box: width, height, length
    float mass;
    float acceleration;  // m/s^2 at full throttle
    float topSpeed;      // km/h
    float grip;
    float wheelRadius;
    engine::Color paint;
};

constexpr VehicleShape kVehicles[] = {
    {"Hatchback", {1.8f, 1.2f, 3.8f}, 1100.f, 4.5f, 150.f, 1.2f, 0.33f, {0.85f, 0.2f, 0.15f, 1.f}},
    {"Sedan", {1.9f, 1.3f, 4.6f}, 1400.f, 5.f, 170.f, 1.25f, 0.35f, {0.2f, 0.35f, 0.8f, 1.f}},
    {"Pickup", {2.0f, 1.6f, 5.2f}, 1900.f, 4.2f, 140.f, 1.1f, 0.42f, {0.3f, 0.55f, 0.25f, 1.f}},
    {"Sports", {1.9f, 1.1f, 4.4f}, 1300.f, 7.f, 230.f, 1.5f, 0.34f, {0.95f, 0.75f, 0.1f, 1.f}},
    {"Truck", {2.4f, 2.6f, 7.0f}, 6000.f, 3.f, 110.f, 1.0f, 0.55f, {0.55f, 0.55f, 0.6f, 1.f}},
};

constexpr float kStiffness = 30.f;

engine::MeshRenderer* Draw(engine::SceneObject* o, engine::MeshPtr mesh, engine::MaterialPtr m) {
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = std::move(m);
    return r;
}

// The drawn body (the model root the cameras fit themselves to) and the cabin on it.
void DrawBodyAndCabin(engine::SceneObject& root, const VehicleShape& shape, float lift) {
    const engine::Vec3 h = shape.hull;
    engine::SceneObject* bodyShape = root.createChild(platform::PropsDescriptor::kModelRoot);
    bodyShape->setLocalPosition({0.f, lift, 0.f});
    bodyShape->setLocalScale(h);
    Draw(bodyShape, engine::meshes::box(), engine::makeMaterial("paint", shape.paint));
    engine::SceneObject* cabin = root.createChild("Cabin");
    cabin->setLocalPosition({0.f, lift + h.y * 0.5f + h.y * 0.25f, -h.z * 0.08f});
    cabin->setLocalScale({h.x * 0.85f, h.y * 0.5f, h.z * 0.45f});
    Draw(cabin, engine::meshes::box(), engine::makeMaterial("glass", {0.6f, 0.75f, 0.85f, 1.f}));
}

// The drawn tyre lies on its side: a cylinder along X.
void DrawTyre(engine::SceneObject* wheel, float radius, const engine::MaterialPtr& tyre) {
    engine::SceneObject* disc = wheel->createChild("Tyre");
    disc->setLocalEulerAngles({0.f, 0.f, 90.f});
    disc->setLocalScale({radius * 2.f, 0.3f, radius * 2.f});
    Draw(disc, engine::meshes::cylinder(), tyre);
}

void BuildVehicle(engine::SceneObject& root, const VehicleShape& shape) {
    const engine::Vec3 h = shape.hull;
    const float r = shape.wheelRadius;
    root.setTag("Player");

    // The root is the centre of mass: the body box sits a little above it.
    const float lift = h.y * 0.2f;
    engine::SceneObject* body = root.createChild("Body");
    body->setTag("PlayerCar");
    body->setLocalPosition({0.f, lift, 0.f});
    body->addComponent<engine::BoxCollider>(h);
    DrawBodyAndCabin(root, shape, lift);

    root.addComponent<platform::PropsDescriptor>();
    auto* car = root.addComponent<platform::CarController>();
    car->motorForce = shape.mass * shape.acceleration;
    car->topSpeed = shape.topSpeed;
    car->brakeForce = shape.mass * 8.f;
    car->handbrakeForce = shape.mass * 6.f;
    car->rollingBrake = shape.mass * 0.5f;
    car->antiRoll = shape.mass * 6.f;
    car->wheelSetup.radius = r;
    car->wheelSetup.restLength = 0.3f + r * 0.2f;
    car->wheelSetup.stiffness = kStiffness;
    car->wheelSetup.grip = shape.grip;

    const float bottom = lift - h.y * 0.5f;
    const float connectY = bottom + 0.05f;
    const float halfTrack = h.x * 0.5f - 0.18f;
    const float halfBase = h.z * 0.5f - r - 0.25f;
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    auto tyre = engine::makeMaterial("tyre", {0.1f, 0.1f, 0.1f, 1.f});
    for (int i = 0; i < 4; ++i) {
        const bool front = i < 2;
        const float x = (i % 2 == 0) ? -halfTrack : halfTrack;
        const engine::Vec3 connection{x, connectY, front ? halfBase : -halfBase};
        engine::SceneObject* wheel = root.createChild(names[i]);
        wheel->setLocalPosition(connection - engine::Vec3(0.f, car->wheelSetup.restLength, 0.f));
        DrawTyre(wheel, r, tyre);
        car->wheels.push_back({connection, front, wheel});
    }

    // Ground level at rest, for the wheel trigger.
    const float sag = 9.81f / (4.f * kStiffness);
    const float ground = connectY - (car->wheelSetup.restLength - sag) - r;
    engine::SceneObject* wheels = root.createChild("WheelTrigger");
    wheels->setTag("PlayerCar");
    wheels->setLocalPosition({0.f, ground + 0.15f, 0.f});
    wheels->addComponent<engine::BoxCollider>(engine::Vec3(h.x * 0.9f, 0.5f, h.z * 0.9f))
        ->setTrigger(true);
    auto* effects = wheels->addComponent<WheelTriggers>();
    auto effect = [&](const char* name, const char* clip) {
        engine::SceneObject* o = wheels->createChild(name);
        auto* audio = o->addComponent<engine::AudioSource>();
        audio->clip = engine::makeClip(clip, 1.f);
        audio->loop = true;
        audio->playOnEnable = true;
        o->setActive(false);
        return o;
    };
    effects->dustParticles = effect("Dust", "dust");
    effects->waterParticles = effect("Spray", "spray");
    effects->leftWheel = root.find("WheelRL");
    effects->rightWheel = root.find("WheelRR");

    auto* rigid = root.addComponent<engine::RigidBody>(shape.mass);
    rigid->setDamping(0.02f, 0.1f);
    root.addComponent<engine::AudioSource>();
    auto* firework = root.addComponent<FireworkScript>();
    firework->sound = {engine::ClipSynth::named("firework-1"),
                       engine::ClipSynth::named("firework-2")};
    car->crashSound = engine::ClipSynth::named("crash");
    engine::SceneObject* engineNote = root.createChild("EngineSound");
    auto* note = engineNote->addComponent<engine::AudioSource>();
    note->clip = engine::ClipSynth::named("engine");
    note->loop = true;
    note->playOnEnable = true;
    note->volume = 0.5f;
    note->spatial = true;
    car->engineSound = note;
    root.addComponent<TriggerGameOver>();
    root.addComponent<CarHealthManager>()->maxDamage = 10;
}

}  // namespace

void BuildGarageDisplayModel(engine::SceneObject& parent, int vehicle) {
    if (vehicle < 1 || vehicle > static_cast<int>(std::size(kVehicles))) return;
    const VehicleShape& shape = kVehicles[vehicle - 1];
    const engine::Vec3 h = shape.hull;
    const float r = shape.wheelRadius;
    // Standing on the floor: the wheels touch y = 0 and the body rides above them.
    engine::SceneObject* model = parent.createChild("Model");
    model->setLocalPosition({0.f, r + h.y * 0.3f, 0.f});
    DrawBodyAndCabin(*model, shape, 0.f);
    auto tyre = engine::makeMaterial("tyre", {0.1f, 0.1f, 0.1f, 1.f});
    const float halfTrack = h.x * 0.5f - 0.18f;
    const float halfBase = h.z * 0.5f - r - 0.25f;
    for (int i = 0; i < 4; ++i) {
        engine::SceneObject* wheel = model->createChild("Wheel" + std::to_string(i));
        wheel->setLocalPosition(
            {(i % 2 == 0) ? -halfTrack : halfTrack, -h.y * 0.3f, i < 2 ? halfBase : -halfBase});
        DrawTyre(wheel, r, tyre);
    }
}

std::vector<engine::ObjectTemplate> GarageVehicleTemplates() {
    std::vector<engine::ObjectTemplate> templates;
    for (const VehicleShape& shape : kVehicles)
        templates.push_back(
            {shape.name, [shape](engine::SceneObject& root) { BuildVehicle(root, shape); }});
    return templates;
}
