/*
 * Checks the immediate-mode minimap through the GUI commands a frame records: a group for the box,
 * the enemy icon, the player icon and the end of the group. A world x is scaled by map width over
 * scene width; z is scaled likewise but subtracted from the map height, so that larger z is higher
 * on screen, and half the icon size is then taken from both. The tests apply this to the initial
 * sizes, to custom sizes over two GUI passes, to moving vehicles in the free-roam scene and to a
 * map read from scene text.
 */
#include "game/minimap/MiniMapScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/physics/RigidBody.h"
#include "game/mission/PlayerControl.h"
#include "game/scenes/GameComponents.h"
#include "game/scenes/MainMenuScene.h"
#include "game/state/PrefKeys.h"

namespace {

using engine::GuiCommand;
using engine::GuiRect;
using engine::ImmediateGui;
using engine::Vec3;
using Kind = GuiCommand::Kind;

// Offsets such as 0.262 have no exact float value, so sums with them are compared within a small
// margin.
void expectRect(const GuiRect& actual, const GuiRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-4f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-4f) << what;
}

// Member order matters: the engine comes first because the objects are created from it, and the
// player comes before the map component added to it.
struct MiniMapFixture {
    engine::Engine eng;
    engine::SceneObject* player = eng.createObject("Player");
    engine::SceneObject* enemy = eng.createObject("Enemy");
    MiniMapScript* map = player->addComponent<MiniMapScript>();

    MiniMapFixture() {
        map->enemy = enemy;
        // The image names are how the tests tell which recorded command drew what.
        map->miniMap.image = engine::makeSprite("box");
        map->playerIcon.image = engine::makeSprite("player");
        map->enemyIcon.image = engine::makeSprite("enemy");
    }
    // Returns the engine's own command list, whose content changes with the next frame, so read it
    // before running another.
    const std::vector<GuiCommand>& frame() {
        eng.runFrame();
        return eng.gui().commands();
    }
};

// With 1000 world units on 200 pixels, the player at (500, 500) lands at 100, 200 - 100 and, less
// half of a 10 pixel icon, at (95, 95). The enemy at (100, 900) gives 20 - 5 = 15 and 200 - 180 -
// 5 = 15.
TEST(MiniMapScriptTest, DrawsTheBoxThenTheEnemyThenThePlayer) {
    struct Case {
        const char* what;
        Vec3 player;
        Vec3 enemy;
        // Halving is done on integers: a size of 11 takes off 5 and not 5.5, so the odd icon
        // starts at 95 just like the even one.
        int iconSize;
        GuiRect playerIcon;  // inside the box
        GuiRect enemyIcon;
        GuiRect playerVisible;  // on screen, after the box clips it
    };
    // The box sits at (0.262, 0.51) on screen, 200 x 200, showing 1000 x 1000 of the world.
    const Case cases[] = {
        {"centre of the world extent",
         {500.f, 3.f, 500.f},
         {100.f, 0.f, 900.f},
         10,
         {95.f, 95.f, 10.f, 10.f},
         {15.f, 15.f, 10.f, 10.f},
         {95.262f, 95.51f, 10.f, 10.f}},
        {"world origin: only the top-right quarter shows",
         {0.f, 0.f, 0.f},
         {250.f, 0.f, 0.f},
         10,
         {-5.f, 195.f, 10.f, 10.f},
         {45.f, 195.f, 10.f, 10.f},
         {0.262f, 195.51f, 5.f, 5.f}},
        {"odd icon: half a pixel off centre",
         {500.f, 0.f, 500.f},
         {500.f, 0.f, 500.f},
         11,
         {95.f, 95.f, 11.f, 11.f},
         {95.f, 95.f, 11.f, 11.f},
         {95.262f, 95.51f, 11.f, 11.f}},
        {"outside the extent: not clamped, clipped away",
         {-100.f, 0.f, 1200.f},
         {1000.f, 0.f, 1000.f},
         10,
         {-25.f, -45.f, 10.f, 10.f},
         {195.f, -5.f, 10.f, 10.f},
         {0.262f, 0.51f, 0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each row, so no position or command carries over from the row before.
        MiniMapFixture f;
        f.player->setPosition(c.player);
        f.enemy->setPosition(c.enemy);
        f.map->iconSize = c.iconSize;
        const auto& cmds = f.frame();
        // Stops here on a wrong count, since the lines below index the list directly.
        ASSERT_EQ(cmds.size(), 4u);
        EXPECT_EQ(cmds[0].kind, Kind::BeginGroup);
        expectRect(cmds[0].rect, {0.262f, 0.51f, 200.f, 200.f}, "box");
        EXPECT_EQ(cmds[0].style.image->name, "box");
        EXPECT_EQ(cmds[1].style.image->name, "enemy");
        expectRect(cmds[1].rect, c.enemyIcon, "enemy icon");
        EXPECT_EQ(cmds[2].style.image->name, "player");
        expectRect(cmds[2].rect, c.playerIcon, "player icon");
        EXPECT_EQ(cmds[2].text, "");
        // Icon rectangles are relative to the box; this adds the box's origin and cuts off what
        // lies outside. At the world origin the icon at (-5, 195) loses 5 pixels on the left and 5
        // at the bottom, leaving 5 x 5.
        GuiRect visible = ImmediateGui::visibleRect(cmds[2]);
        // A width of 0 in the table marks an icon that is clipped away entirely. The area alone is
        // compared, because the position of an empty rectangle carries no meaning.
        if (c.playerVisible.width == 0.f) {
            EXPECT_EQ(visible.width * visible.height, 0.f);
        } else {
            expectRect(visible, c.playerVisible, "player icon on screen");
        }
        EXPECT_EQ(cmds[3].kind, Kind::EndGroup);
        // The public fields hold the icon's corner, with half the icon already taken off, and not
        // the bare map point.
        EXPECT_FLOAT_EQ(f.map->playerMapX, c.playerIcon.x);
        EXPECT_FLOAT_EQ(f.map->enemyMapZ, c.enemyIcon.y);
    }
}

TEST(MiniMapScriptTest, SceneValuesAndEveryPassOfTheFrame) {
    engine::EngineSettings settings;
    // Has to be set before the engine is constructed, as the settings are passed to its
    // constructor.
    settings.guiPassesPerFrame = 2;
    engine::Engine eng(settings);
    engine::SceneObject* enemy = eng.createObject("Enemy");
    engine::SceneObject* player = eng.createObject("Player");
    auto* map = player->addComponent<MiniMapScript>();
    map->enemy = enemy;
    map->mapOffSetX = 20.f;
    map->mapOffSetY = 30.f;
    map->mapWidth = 300;
    map->mapHeight = 150;
    // Both axes scale by one half: 300 / 600 and 150 / 300.
    map->sceneWidth = 600;
    map->sceneHeight = 300;
    map->iconSize = 8;
    player->setPosition({120.f, 0.f, 60.f});
    enemy->setPosition({-60.f, 0.f, 240.f});
    eng.runFrame();

    const auto& cmds = eng.gui().commands();
    ASSERT_EQ(cmds.size(), 8u) << "the map is drawn in each pass";
    for (std::size_t pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // A pass records four commands, so the second pass starts at index 4.
        const GuiCommand* c = &cmds[pass * 4];
        expectRect(c[0].rect, {20.f, 30.f, 300.f, 150.f}, "box");
        // The enemy's x of -60 maps to -30, left of the box. screenRect is the place before
        // clipping, so it reads 20 - 30 - 4 = -14.
        expectRect(c[1].screenRect, {20.f - 30.f - 4.f, 30.f + 30.f - 4.f, 8.f, 8.f}, "enemy");
        expectRect(c[2].screenRect, {20.f + 60.f - 4.f, 30.f + 120.f - 4.f, 8.f, 8.f}, "player");
    }
    EXPECT_FLOAT_EQ(map->pX1, 60.f);
    // Already flipped: z = 60 scales to 30, and 150 - 30 = 120.
    EXPECT_FLOAT_EQ(map->pZ1, 120.f);
    EXPECT_FLOAT_EQ(map->pX2, -30.f);
    // Not flipped: z = 240 scales to 120 as it stands, and the 150 - 120 = 30 seen in the drawn
    // position is worked out separately. The two equal numbers therefore mean different things.
    EXPECT_FLOAT_EQ(map->pZ2, 120.f);
    EXPECT_FLOAT_EQ(map->GetMapPos(250.f, 200.f, 1000.f), 50.f);
}

TEST(MiniMapScriptTest, NothingIsDrawnWithoutALiveEnemy) {
    MiniMapFixture f;
    ASSERT_EQ(f.frame().size(), 4u);
    f.eng.destroy(f.enemy);
    // The enemy may still be drawn in this frame, so the count is taken from the one after it.
    f.frame();  // destroyed at the end of this frame
    EXPECT_TRUE(f.frame().empty());

    MiniMapFixture unset;
    unset.map->enemy = nullptr;
    EXPECT_TRUE(unset.frame().empty());
}

// The shipped free-roam map: the player's vehicle carries the map and a patrol vehicle
// driving its loop is the enemy.
TEST(MiniMapScriptTest, DesertTracksThePlayerVehicleAndThePatrolCar) {
    engine::Engine eng;
    eng.scenes().setBuild({{"Desert", BuildFreeRoamScene, 1}});
    // Stored before the scene opens, so that the choice is in place when the vehicle is spawned.
    eng.preferences().setInt(PrefKeys::Car, 1);
    eng.scenes().openNow("Desert");
    eng.runFrames(2);

    auto* spawn = eng.findFirst<PlayerControl>();
    ASSERT_TRUE(spawn);
    engine::SceneObject* car = spawn->spawnedCar();
    ASSERT_TRUE(car);
    auto* map = car->getComponent<MiniMapScript>();
    ASSERT_TRUE(map) << "the minimap sits on the player's own vehicle";
    engine::SceneObject* patrol = eng.findObject("PatrolCar");
    ASSERT_TRUE(patrol);
    EXPECT_EQ(map->enemy.get(), patrol);

    // Drive the player's car forward through its body and let the patrol go on.
    car->getComponent<engine::RigidBody>()->setVelocity({10.f, 0.f, 20.f});
    const Vec3 patrolBefore = patrol->position();
    const Vec3 carBefore = car->position();
    eng.runSeconds(2.0);
    const Vec3 patrolAfter = patrol->position();
    const Vec3 carAfter = car->position();
    EXPECT_GT(glm::distance(patrolAfter, patrolBefore), 15.f);
    EXPECT_GT(carAfter.z - carBefore.z, 10.f);

    const auto& cmds = eng.gui().commands();
    ASSERT_EQ(cmds.size(), 4u);
    // 200 / 256 is 0.78125, so a vehicle at x = 128 sits at 100, mid-box, with its icon starting
    // at 95.
    const float scale = 200.f / 256.f;  // the map's box over its world extent
    expectRect(cmds[1].rect,
               {patrolAfter.x * scale - 5.f, 200.f - patrolAfter.z * scale - 5.f, 10.f, 10.f},
               "patrol icon");
    expectRect(cmds[2].rect,
               {carAfter.x * scale - 5.f, 200.f - carAfter.z * scale - 5.f, 10.f, 10.f},
               "player icon");
    // Icons are not held at the box's edge, so a matching rectangle alone would not show that the
    // patrol can be seen.
    EXPECT_GT(ImmediateGui::visibleRect(cmds[1]).width, 0.f) << "the patrol's loop is on the map";
}

// A scene file places the map with its styles, its enemy by path and its sizes; a size that
// would divide by zero is one error line and keeps its initial value.
TEST(MiniMapScriptTest, SceneFilesSetItsFields) {
    // The component types must be registered before loading, or the text's "MiniMapScript" would
    // name nothing.
    RegisterGameComponents();
    engine::Engine eng;
    engine::LogCapture log;
    const char* text = R"({"objects":[
        {"name":"Rival","position":[100,0,200]},
        {"name":"Player","position":[500,0,500],"components":[{"type":"MiniMapScript",
            "miniMap":"box","enemy":"Rival","playerIcon":"me","enemyIcon":"them",
            "mapOffSetX":10,"mapOffSetY":20,"mapWidth":100,"mapHeight":100,
            "sceneWidth":0,"sceneHeight":1000,"iconSize":6}]}]})";
    engine::SceneFileResult result =
        engine::SceneFile::loadFromString(text, "test-map", eng.scenes().activeScene());
    // The zero sceneWidth is the single error, and the remaining fields must still be applied.
    EXPECT_EQ(result.errors, 1);
    EXPECT_EQ(log.errorCount(), 1);
    eng.runFrame();

    const auto& cmds = eng.gui().commands();
    ASSERT_EQ(cmds.size(), 4u);
    expectRect(cmds[0].rect, {10.f, 20.f, 100.f, 100.f}, "box");
    EXPECT_EQ(cmds[0].style.image->name, "box");
    EXPECT_EQ(cmds[1].style.image->name, "them");
    // An x of 10 shows that the scene width kept its initial 1000: 100 * 100 / 1000 = 10. The z of
    // 200 gives 100 - 20 = 80, and half of the 6 pixel icon comes off both.
    expectRect(cmds[1].rect, {10.f - 3.f, 80.f - 3.f, 6.f, 6.f}, "enemy at (100, 200)");
    expectRect(cmds[2].rect, {50.f - 3.f, 50.f - 3.f, 6.f, 6.f}, "player at (500, 500)");
}

}  // namespace
