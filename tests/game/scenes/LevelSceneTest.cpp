/*
 * Opens scenes of the garage build in a real engine and checks what comes out: terrain, radar,
 * finish zone, and the handling of faulty level text. A test first opens a scene, through `open`
 * or `loadText`, and only then looks up objects or moves the car. The car is set down where it is
 * needed instead of being driven there. The text tests swap the builder of one scene and compare
 * the load result with the lines in the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiRect.h"
#include "game/actors/TerrainTileMesh.h"
#include "game/minimap/MiniMapGTA.h"
#include "game/mission/Checkpoint.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/LevelClear.h"
#include "game/mission/PlayerControl.h"
#include "game/scenes/GarageBuild.h"
#include "game/scenes/LevelScene.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneNames.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class LevelSceneTest : public ::testing::Test {
protected:
    LevelSceneTest() {
        // These flags are static and outlive a test; a value left by an earlier one would make
        // this level look decided from the start.
        GamePlayControl::levelClear = GamePlayControl::gameOver = false;
        eng.preferences().setInt(PrefKeys::Car, 1);
    }
    engine::LogCapture log;
    engine::Engine eng;

    // Nothing is opened by the constructor, so a test can still change engine settings, such as
    // the frame time, before calling this.
    void open(const std::string& scene) {
        eng.scenes().setBuild(GarageBuild());
        eng.scenes().openNow(scene);
        eng.runFrames(2);
    }
    // Looks the car up anew on each call and needs an open scene that has a `PlayerControl`.
    engine::SceneObject* car() { return eng.findFirst<PlayerControl>()->spawnedCar(); }
    // Clears the velocity as well, or the car would carry its old speed away from the new place.
    void park(const Vec3& at) {
        car()->setPosition(at);
        car()->getComponent<engine::RigidBody>()->setVelocity(Vec3(0.f));
    }
    engine::SceneObject* at(const std::string& path) {
        return engine::SceneFile::find(eng.scenes().activeScene(), path);
    }
};

TEST_F(LevelSceneTest, ShippedScenesUseTheirOwnTerrainNamedTerrain) {
    std::vector<std::string> scenes;
    for (int k = 1; k <= SceneNames::kLevelCount; ++k) scenes.push_back(SceneNames::Level(k));
    for (const char* map : {SceneNames::Desert, SceneNames::Mountains, SceneNames::Valley})
        scenes.push_back(map);
    std::vector<float> firstHeights;
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        // A separate engine for each scene, so no objects or preferences carry over from the one
        // before; the fixture's own `eng` stays unused here.
        engine::Engine e;
        engine::LogCapture lines;
        e.preferences().setInt(PrefKeys::Car, 1);
        e.scenes().setBuild(GarageBuild());
        e.scenes().openNow(name);
        e.runFrames(2);
        EXPECT_EQ(lines.errorCount(), 0);
        engine::SceneObject* terrain = e.findObject("Terrain");
        ASSERT_TRUE(terrain);
        auto* field = terrain->getComponent<engine::HeightFieldCollider>();
        ASSERT_TRUE(field);
        // The ground is drawn once: by the height field's own renderer or by its tiles.
        auto* renderer = terrain->getComponent<engine::MeshRenderer>();
        const bool tiled = e.findFirst<TerrainTileMesh>() != nullptr;
        // Exactly one of the two must hold: both would draw the ground twice, neither would leave
        // it undrawn.
        EXPECT_NE(renderer != nullptr, tiled);
        if (renderer) {
            ASSERT_TRUE(renderer->mesh && renderer->material);
            EXPECT_EQ(renderer->material->shading, engine::Shading::Terrain);
        }
        // A row of n height samples spans n - 1 cells: 501 columns of 2 m cells make 1000 m.
        const float width = field->cellSize().x * static_cast<float>(field->columns() - 1);
        // `rfind` from position 0 can match only at the start, so this is a prefix test: the width
        // rule applies to names that do not begin with "Level".
        if (name.rfind("Level", 0) != 0) {
            EXPECT_GE(width, 1000.f) << "a map is at least 1 km";
        }
        // On the first pass `firstHeights` is empty, so this only demands that there are heights.
        // Later scenes are each compared with the first one.
        EXPECT_NE(field->heights(), firstHeights) << "each scene has its own shape";
        if (firstHeights.empty()) firstHeights = field->heights();
        EXPECT_TRUE(e.findObject("MyRCCMainCamera"));
        ASSERT_TRUE(e.findFirst<PlayerControl>());
        EXPECT_TRUE(e.findFirst<PlayerControl>()->spawnedCar());
    }
}

TEST_F(LevelSceneTest, RadarOfLevel1HoldsTheMapAndPointsAtTheDestination) {
    open("Level1");
    auto* radar = eng.findFirst<MiniMapGTA>();
    ASSERT_TRUE(radar);
    engine::UiRect* window = radar->viewArea.get();
    engine::UiRect* map = radar->getComponent<engine::UiRect>();
    ASSERT_TRUE(window && map && radar->dummyIcon && radar->playerIcon);
    // The arrow is a child of the map and moves along with it, so its place in the window has to
    // be worked out through world coordinates below.
    EXPECT_EQ(radar->playerIcon->object()->parent(), map->object());
    ASSERT_EQ(radar->targets.size(), 1u);
    const float radius = window->sizeDelta.x * 0.5f;

    // Goes from the arrow's world position to the window's local space, where a length near 0
    // means the centre.
    auto arrowInWindow = [&] {
        Vec3 s = radar->playerIcon->getComponent<engine::UiRect>()->worldPosition();
        return *window->screenToLocal({s.x, s.y});
    };
    auto icon = [&] { return radar->targets[0].icon->getComponent<engine::UiRect>(); };
    // The icon's direction in the window against the direction to the target on the ground
    // (the camera looks along the car, so the map is not turned).
    auto pointsAt = [&](const engine::SceneObject* target) {
        // Both directions are normalised, so only the angle counts; a dot product above 0.99
        // allows about 8 degrees. The length is checked separately against the rim.
        Vec3 d = target->position() - car()->position();
        Vec2 expected = glm::normalize(Vec2(d.x, d.z));
        Vec2 shown = icon()->anchoredPosition;
        EXPECT_NEAR(glm::length(shown), radius, 0.5f) << "far targets sit on the rim";
        EXPECT_GT(glm::dot(glm::normalize(shown), expected), 0.99f);
    };

    // A car settling on its wheels may creep a little; the radar must not slide by itself.
    eng.runFrames(60);
    // Taken after 60 frames of settling, so the next 60 show only movement of the map while the
    // car stands.
    const Vec2 still = map->anchoredPosition;
    eng.runFrames(60);
    EXPECT_NEAR(map->anchoredPosition.x, still.x, 0.5f) << "the map holds while the car stands";
    EXPECT_NEAR(map->anchoredPosition.y, still.y, 0.5f);
    EXPECT_LT(glm::length(arrowInWindow()), 1.f) << "the arrow sits at the window's centre";

    engine::SceneObject* first = at("PlayerControl/Destination0");
    ASSERT_TRUE(first);
    EXPECT_EQ(radar->targets[0].transform.get(), first);
    pointsAt(first);

    // Standing on the first destination must complete it; the radar's single target entry is then
    // expected to switch to the second within 10 frames.
    park(first->position());
    eng.runFrames(10);
    engine::SceneObject* second = at("PlayerControl/Destination1");
    ASSERT_TRUE(second);
    EXPECT_EQ(radar->targets[0].transform.get(), second);
    pointsAt(second);
    EXPECT_LT(glm::length(arrowInWindow()), 1.f);
}

// The parameter is the frame rate: filling the zone has to work with coarse and fine time steps
// alike.
class ZoneAroundParkedCar : public LevelSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(ZoneAroundParkedCar, FillsAndClearsTheLevel) {
    // Set before the scene opens, so its first frames already use this step: 0.05 s at 20 fps,
    // about 0.007 s at 144.
    eng.setFrameTime(1.f / static_cast<float>(GetParam()));
    open("Level10");  // its final gate shows a finish zone around the car passing it
    // Each round puts the car on the gate whose `clearCheckPoint` is set and gives it 0.3 s, 6
    // frames at 20 fps, to react. The gate marked `LastCheckPoint` ends the loop with the car
    // still on it; 20 rounds is the upper limit.
    for (int i = 0; i < 20; ++i) {
        Checkpoint* current = nullptr;
        for (Checkpoint* gate : eng.findAll<Checkpoint>())
            if (gate->clearCheckPoint) current = gate;
        ASSERT_TRUE(current);
        park(current->object()->position());
        eng.runSeconds(0.3);
        if (current->LastCheckPoint) break;
    }
    engine::SceneObject* zone = at("FinishZone");
    ASSERT_TRUE(zone && zone->activeInHierarchy());
    // The car is not moved again, so the zone has to fill around it where it stands.
    eng.runSeconds(3.0);
    EXPECT_TRUE(GamePlayControl::levelClear);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, ZoneAroundParkedCar, ::testing::Values(20, 60, 144),
                         [](const auto& p) { return std::to_string(p.param) + "fps"; });

/// A level file as text, run through the real level builder under the name "Level5".
class LevelText : public LevelSceneTest {
protected:
    LevelLoadResult result;
    // Replaces only the builder of "Level5"; the other scenes keep theirs, so the main menu is
    // there to return to after a refusal. The text is captured by value because the builder is
    // stored and runs later, when the scene opens.
    void loadText(std::string text) {
        auto build = GarageBuild();
        for (auto& def : build)
            if (def.name == "Level5")
                def.build = [this, text](engine::Scene& s) {
                    result = LevelScene::Load(s, text, "fixture.json (Level5)");
                };
        eng.scenes().setBuild(build);
        eng.scenes().openNow("Level5");
        eng.runFrames(2);
    }
};

// A small level body that the tests expect to count as winnable: one destination with a trigger
// box, 30 units along z from its parent.
constexpr const char* kDestination =
    R"({"name": "PlayerControl", "components": [{"type": "PlayerControl", "playerCar": "garage"}],
        "children": [{"name": "D0", "position": [0, 0, 30], "components": [
            {"type": "BoxCollider", "size": [8, 4, 8], "trigger": true},
            {"type": "DestinationScript"}]}]})";

TEST_F(LevelText, HeaderFieldsOutOfRangeAreOneLineEachAndTheLevelStillLoads) {
    struct Case {
        const char* header;
        const char* field;
    };
    // Each header has a single fault, so exactly one error is due: a number too large for a 32-bit
    // int, a fraction, a negative time, text in place of a boolean, and a missing field.
    for (const Case& c : std::vector<Case>{
             {R"("number": 1e10, "levelTime": 60, "timed": true)", "'number'"},
             {R"("number": 2.5, "levelTime": 60, "timed": true)", "'number'"},
             {R"("number": 5, "levelTime": -4, "timed": true)", "'levelTime'"},
             {R"("number": 5, "levelTime": 60, "timed": "yes")", "'timed'"},
             {R"("number": 5, "timed": true)", "'levelTime'"},
         }) {
        SCOPED_TRACE(c.header);
        // Without this, errors of the previous case would add to the count.
        log.clear();
        loadText(std::string(R"({"level": {)") + c.header + R"(}, "objects": [)" + kDestination +
                 "]}");
        EXPECT_EQ(result.errors, 1);
        // Stops here on a mismatch, since the next check reads the last log line and takes it to
        // be this error.
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_NE(log.lines().back().text.find("fixture.json (Level5): level, field " +
                                               std::string(c.field)),
                  std::string::npos)
            << log.lines().back().text;
        EXPECT_TRUE(result.winnable);
        EXPECT_EQ(eng.scenes().activeScene().name(), "Level5");
        EXPECT_TRUE(at("PlayerControl/D0"));
    }
}

TEST_F(LevelText, AGameFieldOutOfRangeIsOneLineAndTheRestLoads) {
    loadText(
        std::string(R"({"level": {"number": 5, "levelTime": 60, "timed": true}, "objects": [)") +
        kDestination + R"(, {"name": "Radar", "components": [
                {"type": "MiniMapGTA", "terrainScale": [0, 256], "cirularView": false}]}]})");
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_NE(log.lines().back().text.find(
                  "fixture.json (Level5): object 'Radar', field 'MiniMapGTA.terrainScale'"),
              std::string::npos)
        << log.lines().back().text;
    // The rejected field keeps its earlier value, while `cirularView`, which follows it in the
    // same component, is still applied.
    auto* radar = at("Radar")->getComponent<MiniMapGTA>();
    EXPECT_EQ(radar->terrainScale, Vec2(1000.f, 1000.f)) << "left as it was";
    EXPECT_FALSE(radar->cirularView);
    EXPECT_TRUE(result.winnable);
}

// Three ways to have no winnable level: no destination at all, component types that do not provide
// one, and text that is not JSON.
TEST_F(LevelText, ALevelThatCannotBeWonIsRefusedAndTheMenuComesBack) {
    for (const char* text : {
             R"({"level": {"number": 5, "levelTime": 60, "timed": true}, "objects": [
                {"name": "PlayerControl", "components": [{"type": "PlayerControl"}]}]})",
             R"({"level": {"number": 5, "levelTime": 60, "timed": true}, "objects": [
                {"name": "PlayerControl", "children": [{"name": "D0",
                 "components": [{"type": "DestinationScrpt"}, {"type": "LevelClearZone"}]}]}]})",
             "not json",
         }) {
        SCOPED_TRACE(text);
        log.clear();
        loadText(text);
        EXPECT_FALSE(result.winnable);
        // Counts only the refusal lines, so other errors about the same text are allowed, but the
        // refusal itself must be logged once.
        int refusals = 0;
        for (const engine::LogLine& l : log.lines())
            if (l.level == engine::LogLevel::Error &&
                l.text.find("the level is refused") != std::string::npos)
                ++refusals;
        EXPECT_EQ(refusals, 1);
        eng.runFrames(3);
        EXPECT_EQ(eng.scenes().activeScene().name(), SceneNames::MainMenu);
    }
}

}  // namespace
