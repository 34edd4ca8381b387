/*
 * Adds the screenshot tool and the minimap to scenes and registers their data fields. The minimap
 * takes a detour: vehicles do not exist yet when the scene is set up, so AddFreeRoamMiniMap wraps
 * the build function of each vehicle template, and the map is attached when a vehicle is made. It
 * must therefore run after the spawns and the patrol car are in the scene, and before a vehicle is
 * built.
 */
#include "game/scenes/ScreenTools.h"

#include <string>

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Sprite.h"
#include "game/actors/LoopDriver.h"
#include "game/minimap/MiniMapScript.h"
#include "game/mission/PlayerControl.h"
#include "game/util/Screenshot.h"
#include "game/util/takeScreenShot.h"

using engine::FieldType;
using engine::FieldValue;

namespace {

// Must match the object name in the map's data; without a match the map gets no minimap.
constexpr const char* kPatrolCar = "PatrolCar";

// Looks at root objects only, not their children, and returns the first match or null.
engine::SceneObject* RootNamed(engine::Scene& scene, std::string_view name) {
    for (const auto& root : scene.roots())
        if (root->name() == name) return root.get();
    return nullptr;
}

void MiniMapStyles(MiniMapScript& map) {
    map.miniMap.image = engine::makeSprite("minimap-box", 200.f, 200.f);
    map.playerIcon.image = engine::makeSprite("minimap-player", 10.f, 10.f);
    map.enemyIcon.image = engine::makeSprite("minimap-enemy", 10.f, 10.f);
}

// An empty text removes the image. The result is always the empty string, meaning no problem to
// report.
template <typename T>
std::string SetStyle(T& c, const FieldValue& v, engine::GuiStyle T::*member) {
    (c.*member).image = v.text.empty() ? nullptr : engine::makeSprite(v.text);
    return std::string();
}

}  // namespace

void AddLevelScreenTools(engine::Scene& scene) {
    scene.createObject("ScreenTools")->addComponent<Screenshot>();
}

void AddFreeRoamMiniMap(engine::Scene& scene) {
    engine::SceneObject* patrol = RootNamed(scene, kPatrolCar);
    if (!patrol) return;
    for (const auto& root : scene.roots()) {
        for (PlayerControl* spawn : root->getComponentsInChildren<PlayerControl>(true)) {
            for (engine::ObjectTemplate& tmpl : spawn->playerCar) {
                // The old build function moves into the new one, so the vehicle is still made as
                // before. A second call on the same scene would wrap it again and give each
                // vehicle two maps. The patrol car is held through a Ref because the lambda can
                // outlive it.
                tmpl.build =
                    [build = std::move(tmpl.build),
                     enemy = engine::Ref<engine::SceneObject>(patrol)](engine::SceneObject& car) {
                        // The template may have no build function, and calling an empty one
                        // throws. The vehicle's own parts come first, then the map.
                        if (build) build(car);
                        auto* map = car.addComponent<MiniMapScript>();
                        map->enemy = enemy;
                        MiniMapStyles(*map);
                        // The map's flat floor by the road, where the patrol drives, fills the box.
                        map->sceneWidth = 256;
                        map->sceneHeight = 256;
                    };
            }
        }
    }
}

void RegisterScreenTools(engine::ComponentRegistry& r) {
    r.add<Screenshot>("Screenshot");
    r.add<takeScreenShot>("takeScreenShot");
    // Only the radius has a lower limit; `speed` has none, so data may give a negative one.
    r.add<LoopDriver>("LoopDriver")
        .field("centre", &LoopDriver::centre)
        .field("radius", &LoopDriver::radius, 0.0)
        .field("speed", &LoopDriver::speed)
        .field("angle", &LoopDriver::angle);
    // Sizes divide the positions, so they stay positive.
    r.add<MiniMapScript>("MiniMapScript")
        .property("miniMap", FieldType::String,
                  [](MiniMapScript& m, const FieldValue& v) {
                      return SetStyle(m, v, &MiniMapScript::miniMap);
                  })
        .field("enemy", &MiniMapScript::enemy)
        .property("playerIcon", FieldType::String,
                  [](MiniMapScript& m, const FieldValue& v) {
                      return SetStyle(m, v, &MiniMapScript::playerIcon);
                  })
        .property("enemyIcon", FieldType::String,
                  [](MiniMapScript& m, const FieldValue& v) {
                      return SetStyle(m, v, &MiniMapScript::enemyIcon);
                  })
        .field("mapOffSetX", &MiniMapScript::mapOffSetX)
        .field("mapOffSetY", &MiniMapScript::mapOffSetY)
        .field("mapWidth", &MiniMapScript::mapWidth, 1)
        .field("mapHeight", &MiniMapScript::mapHeight, 1)
        .field("sceneWidth", &MiniMapScript::sceneWidth, 1)
        .field("sceneHeight", &MiniMapScript::sceneHeight, 1)
        .field("iconSize", &MiniMapScript::iconSize, 0);
}
