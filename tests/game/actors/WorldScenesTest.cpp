/*
 * Loads whole scenes through the garage build and checks that their inhabitants and terrain work
 * once running. The fixture resets static game state, picks a car and opens a scene by name. One
 * test repeats for each listed scene and looks at walkers and crowd members; the other looks at
 * terrain tiles in the mountains alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/actors/AIScript.h"
#include "game/actors/CrowdController.h"
#include "game/actors/RagdollScript.h"
#include "game/actors/TerrainLOD.h"
#include "game/ads/AdsFixture.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GarageBuild.h"
#include "game/state/PrefKeys.h"

namespace {

/// The shipped scenes through the real garage build and scene files.
class WorldScenes : public AdsFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // These statics outlive a test, so they are reset before a scene can read them.
    WorldScenes() {
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        AIScript::currentTarget.reset();
        eng.scenes().setBuild(GarageBuild());
        eng.preferences().setInt(PrefKeys::Car, 1);
    }
    engine::SceneObject* open(const std::string& scene) {
        eng.scenes().openNow(scene);
        // Two frames let the components start before a test looks at them. The result is null if
        // the scene has no World object.
        eng.runFrames(2);
        return eng.findObject("World");
    }
};

TEST_P(WorldScenes, PeopleWalkDanceAndSitWithoutAnErrorLine) {
    // Drops what was logged during setup, so the error count covers this scene's loading alone.
    log.clear();
    engine::SceneObject* world = open(GetParam());
    ASSERT_NE(world, nullptr);
    // The first log line is fetched only if there was an error, because the list may be empty
    // otherwise.
    EXPECT_EQ(log.errorCount(), 0) << (log.errorCount() ? log.lines()[0].text : "");
    auto walkers = world->getComponentsInChildren<AIScript>();
    auto crowd = world->getComponentsInChildren<CrowdController>();
    EXPECT_GE(walkers.size(), 3u);
    EXPECT_GE(crowd.size(), 10u);
    std::vector<engine::Vec3> start;
    // Start positions are stored in the walkers' order and matched by index below.
    for (AIScript* w : walkers) start.push_back(w->object()->position());
    eng.runSeconds(3.0);
    int moved = 0;
    for (std::size_t i = 0; i < walkers.size(); ++i)
        if (glm::length(walkers[i]->object()->position() - start[i]) > 5.f) ++moved;
    // Every walker must end more than 5 m from its start after three seconds, an average of about
    // 1.7 m/s in a straight line.
    EXPECT_EQ(moved, static_cast<int>(walkers.size()));
    for (CrowdController* c : crowd) {
        const std::string& state = c->getComponent<engine::Animator>()->currentStateName();
        const char* expected = c->myCrowd == Crowdtype::Dancing ? "Dance"
                               : c->myCrowd == Crowdtype::bench ? "Sit"
                                                                : "Idle";
        // Only the beginning is compared, because dance and sit states end in a number, as in
        // Dance2.
        EXPECT_TRUE(state.starts_with(expected)) << c->object()->name() << " is " << state;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, WorldScenes,
                         ::testing::Values("Valley", "Desert", "Mountains", "Level1", "Level2",
                                           "Level3"));

// A suite of its own, so the tile test runs once on a fixed scene rather than once per listed
// scene. It has no parameter and must not call GetParam.
class MountainTiles : public WorldScenes {};

TEST_F(MountainTiles, TilesSwitchDetailAsTheCameraMoves) {
    open("Mountains");
    auto tiles = eng.findAll<TerrainLOD>();
    ASSERT_EQ(tiles.size(), 1024u);  // only the high copies keep a switcher
    // Leaves time for the tiles' distance tests, which run at intervals.
    eng.runSeconds(0.5);
    int high = 0, medium = 0, low = 0;
    for (TerrainLOD* t : tiles) {
        // Each comparison adds 0 or 1, so the three sums count the tiles at each level.
        high += t->Level() == TerrainLOD::LOD_LEVEL::LOD0;
        medium += t->Level() == TerrainLOD::LOD_LEVEL::LOD1;
        low += t->Level() == TerrainLOD::LOD_LEVEL::LOD2;
    }
    // The camera follows the car at the map's centre: every level is in use.
    EXPECT_GT(high, 0);
    EXPECT_GT(medium, 0);
    EXPECT_GT(low, 0);
    for (TerrainLOD* t : tiles) {
        int drawn = 0;
        for (auto l : {TerrainLOD::LOD_LEVEL::LOD0, TerrainLOD::LOD_LEVEL::LOD1,
                       TerrainLOD::LOD_LEVEL::LOD2}) {
            // Every tile needs all three copies; stopping here keeps the next line from using a
            // null renderer.
            ASSERT_NE(t->Renderer(l), nullptr);
            drawn += t->Renderer(l)->enabled();
        }
        // Two copies drawn at once would overlap, and none would leave a hole in the ground.
        EXPECT_EQ(drawn, 1);
        // The far copies are made of fewer vertices.
        EXPECT_LT(t->Renderer(TerrainLOD::LOD_LEVEL::LOD2)->mesh->positions.size(),
                  t->Renderer(TerrainLOD::LOD_LEVEL::LOD0)->mesh->positions.size());
    }
}

}  // namespace
