#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/minimap/MiniMapGTA.h"
#include "game/mission/DestinationScript.h"
#include "game/mission/FireworkScript.h"
#include "game/mission/PlayerControl.h"
#include "platform/vehicle/FollowCamera.h"

namespace testsupport {

enum class Fireworks { WithClips, WithoutClips, None };

/// A garage vehicle as a template: root tagged "Player" with a rigid body (no gravity), the
/// firework player and its audio source, and two colliders tagged "PlayerCar" like a real car
/// (a solid hull and a wheel trigger), so one destination sees two contacts at once.
inline engine::ObjectTemplate vehicleTemplate(const std::string& name,
                                              Fireworks fireworks = Fireworks::WithClips) {
    return {
        name, [fireworks](engine::SceneObject& root) {
            root.setTag("Player");
            if (fireworks != Fireworks::None) {
                root.addComponent<engine::AudioSource>();
                auto* f = root.addComponent<FireworkScript>();
                if (fireworks == Fireworks::WithClips)
                    f->sound = {engine::makeClip("Bang", 1.f), engine::makeClip("Crackle", 1.f)};
            }
            engine::SceneObject* hull = root.createChild("Hull");
            hull->setTag("PlayerCar");
            hull->addComponent<engine::BoxCollider>(engine::Vec3(2.f, 1.f, 4.f));
            engine::SceneObject* wheels = root.createChild("WheelTrigger");
            wheels->setTag("PlayerCar");
            wheels->setLocalPosition({0.f, -0.75f, 0.f});
            wheels->addComponent<engine::BoxCollider>(engine::Vec3(1.8f, 0.5f, 3.6f))
                ->setTrigger(true);
            auto* body = root.addComponent<engine::RigidBody>(1000.f);
            body->setUseGravity(false);
            body->setFreezeRotation(true);
        }};
}

/// A level's spawn and destination chain: the start point at the origin facing +Z,
/// destinations every 20 units ahead of it (D0 at z = 20) linked in order, a follow camera,
/// and a radar whose only target entry has an icon. Nothing runs until the first frame.
struct DestinationChain {
    PlayerControl* control = nullptr;
    MiniMapGTA* radar = nullptr;
    platform::FollowCamera* camera = nullptr;
    engine::Image* targetIcon = nullptr;
    std::vector<engine::Ref<engine::SceneObject>> destinations;

    engine::SceneObject* car() const { return control->spawnedCar(); }
    engine::SceneObject* target() const {
        return radar->targets.empty() ? nullptr : radar->targets[0].transform.get();
    }
    /// Clips the spawned vehicle's firework source has played.
    std::size_t fireworksPlayed() const {
        auto* audio = car()->getComponent<engine::AudioSource>();
        return audio ? audio->playHistory().size() : 0;
    }
    /// Sends the spawned vehicle forward at `speed` units per second.
    void drive(float speed) const {
        car()->getComponent<engine::RigidBody>()->setVelocity({0.f, 0.f, speed});
    }
};

inline DestinationChain makeDestinationChain(engine::Engine& eng, int destinationCount,
                                             std::vector<engine::ObjectTemplate> templates = {
                                                 vehicleTemplate("Car1")}) {
    DestinationChain chain;
    engine::SceneObject* start = eng.createObject("StartPoint");
    chain.camera = eng.createObject("FollowCamera")->addComponent<platform::FollowCamera>();

    engine::SceneObject* map = eng.createObject("MiniMap");
    map->addComponent<engine::UiRect>();
    chain.radar = map->addComponent<MiniMapGTA>();
    engine::SceneObject* icon = map->createChild("TargetIcon");
    icon->addComponent<engine::UiRect>();
    chain.targetIcon = icon->addComponent<engine::Image>();
    chain.radar->targets = {{nullptr, chain.targetIcon}};

    engine::SceneObject* holder = eng.createObject("Destinations");
    chain.control = holder->addComponent<PlayerControl>();
    chain.control->playerCar = std::move(templates);
    chain.control->playerPosition = start;
    chain.control->vehicleCamera = chain.camera;
    chain.control->miniMap = chain.radar;

    DestinationScript* previous = nullptr;
    for (int i = 0; i < destinationCount; ++i) {
        engine::SceneObject* d = holder->createChild("D" + std::to_string(i));
        d->setPosition({0.f, 0.f, 20.f * static_cast<float>(i + 1)});
        d->addComponent<engine::BoxCollider>(engine::Vec3(6.f, 4.f, 2.f))->setTrigger(true);
        auto* script = d->addComponent<DestinationScript>();
        if (previous) previous->next = d;
        previous = script;
        chain.destinations.emplace_back(d);
    }
    return chain;
}

}  // namespace testsupport
