#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/MissionBuild.h"
#include "game/state/SceneNames.h"

// The land missions' ground as shipped: terrain under the whole course, level along the way
// from the start through every objective, and a drawn track along that way.
namespace {

// The course in the order a player drives it, by the objects' names in the mission files.
std::vector<engine::Vec3> DriveLine(engine::Engine& eng) {
    std::vector<engine::Vec3> line;
    auto add = [&](const char* name) {
        if (engine::SceneObject* o = eng.findObject(name)) line.push_back(o->position());
    };
    auto addChildren = [&](const char* name, const char* prefix) {
        engine::SceneObject* o = eng.findObject(name);
        for (std::size_t i = 0; o && i < o->childCount(); ++i)
            if (o->child(i)->name().rfind(prefix, 0) == 0) line.push_back(o->child(i)->position());
    };
    add("PlayerStart");
    addChildren("Gates", "Gate");
    addChildren("Rings", "Ring");
    add("PickupZone");
    addChildren("PlayerControl", "Destination");
    for (const char* last : {"DropOffZone", "FinishZone", "ParkingBay"}) add(last);
    return line;
}

TEST(MissionGround, EveryLandMissionsCourseRunsOnLevelTerrainAlongItsTrack) {
    int land = 0;
    for (int m = 0; m < SceneNames::kLevelCount; ++m) {
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        engine::Engine eng;
        eng.scenes().setBuild(MissionBuild());
        eng.scenes().openNow(SceneNames::Level(m + 1));
        eng.runFrames(2);
        if (eng.findObject("Water")) continue;
        ++land;
        const std::string mission = "mission " + std::to_string(m);
        engine::SceneObject* track = eng.findObject("Track");
        ASSERT_NE(track, nullptr) << mission;
        EXPECT_GT(track->childCount(), 10u) << mission;
        EXPECT_NE(track->child(0)->getComponent<engine::MeshRenderer>(), nullptr) << mission;

        // Every metre of the way, the ground below is the terrain at the floor's height.
        const std::vector<engine::Vec3> line = DriveLine(eng);
        ASSERT_GE(line.size(), 2u) << mission;
        int misses = 0;
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const engine::Vec3 a = line[i], b = line[i + 1];
            const int steps = std::max(1, static_cast<int>(glm::length(b - a)));
            for (int s = 0; s <= steps; ++s) {
                engine::Vec3 at = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
                // Through the car and anything else standing there, down to the ground.
                engine::RaycastHit hit;
                engine::Vec3 from{at.x, 30.f, at.z};
                bool ground = false;
                for (int tries = 0; tries < 8; ++tries) {
                    ground = engine::PhysicsWorld::current().raycast(from, {0.f, -1.f, 0.f}, 100.f,
                                                                     &hit);
                    if (!ground || hit.collider->object()->compareTag("Terrain")) break;
                    from = hit.point - engine::Vec3(0.f, 0.01f, 0.f);
                }
                if (!ground || !hit.collider->object()->compareTag("Terrain") ||
                    std::abs(hit.point.y + 1.f) > 0.05f) {
                    if (++misses <= 3)
                        ADD_FAILURE() << mission << ": no level terrain below (" << at.x << ", "
                                      << at.z << ")";
                }
            }
        }
        EXPECT_EQ(misses, 0) << mission;
    }
    EXPECT_GT(land, 20);
}

}  // namespace
