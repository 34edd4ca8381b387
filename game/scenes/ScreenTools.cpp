#include "game/scenes/ScreenTools.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprite.h"
#include "game/actors/LoopDriver.h"
#include "game/minimap/MiniMapScript.h"
#include "game/mission/PlayerControl.h"
#include "game/state/SceneNames.h"
#include "game/util/Screenshot.h"
#include "game/util/takeScreenShot.h"

namespace {

const engine::Vec3 kPatrolHull{2.f, 1.5f, 4.5f};

engine::SceneObject* PatrolCar(engine::Scene& scene) {
    engine::SceneObject* car = scene.createObject("PatrolCar");
    car->setTag("Enemy");
    engine::SceneObject* body = car->createChild("Body");
    body->setLocalScale(kPatrolHull);
    auto* look = body->addComponent<engine::MeshRenderer>();
    look->mesh = engine::meshes::box();
    look->material = engine::makeMaterial("patrol-car", engine::Color{0.8f, 0.1f, 0.1f, 1.f});
    car->addComponent<engine::BoxCollider>(kPatrolHull);
    car->addComponent<engine::RigidBody>(1500.f, true);
    // A loop in the map's +X/+Z quarter, the part the minimap shows.
    auto* driver = car->addComponent<LoopDriver>();
    driver->centre = {120.f, 0.5f, 120.f};
    driver->radius = 60.f;
    driver->speed = 12.f;
    return car;
}

// The minimap sits on the player's own vehicle, so it joins each vehicle the spawn can make.
void AddMiniMap(PlayerControl& spawn, engine::SceneObject* enemy) {
    for (engine::ObjectTemplate& tmpl : spawn.playerCar) {
        tmpl.build = [build = std::move(tmpl.build),
                      target = engine::Ref<engine::SceneObject>(enemy)](engine::SceneObject& root) {
            if (build) build(root);
            auto* map = root.addComponent<MiniMapScript>();
            map->enemy = target;
            map->miniMap.image = engine::makeSprite("minimap-box", 200.f, 200.f);
            map->playerIcon.image = engine::makeSprite("minimap-player", 10.f, 10.f);
            map->enemyIcon.image = engine::makeSprite("minimap-enemy", 10.f, 10.f);
            // The 800 m map's +X/+Z quarter fills the box.
            map->sceneWidth = 400;
            map->sceneHeight = 400;
        };
    }
}

}  // namespace

void AddLevelScreenTools(engine::Scene& scene) {
    scene.createObject("ScreenTools")->addComponent<Screenshot>();
}

void AddFreeRoamScreenTools(engine::Scene& scene, PlayerControl& spawn) {
    engine::SceneObject* tools = scene.createObject("ScreenTools");
    tools->addComponent<Screenshot>();
    tools->addComponent<takeScreenShot>();
    if (scene.name() == SceneNames::Desert) AddMiniMap(spawn, PatrolCar(scene));
}
