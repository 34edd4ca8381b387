/*
 * Builds whole scenes with the game's own builders and checks that the camera rigs in them work
 * together. Each test registers a builder under a scene name, opens the scene, and runs some
 * frames so that the objects start and spawn before anything is looked up. From there it drives
 * the scene as a player would, by key presses and button clicks, and reads which camera is the
 * main one and where it stands. The tests cover the view cycle in free roam, the menu's showroom
 * mounts, and the markers at the level's destinations.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "game/camera/CameraScript.h"
#include "game/camera/CameraViewCycle.h"
#include "game/camera/LookAt.h"
#include "game/camera/SmoothCameraAdvanced.h"
#include "game/mission/GamePlayControl.h"
#include "game/mission/PlayerControl.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/state/PrefKeys.h"
#include "platform/vehicle/FollowCamera.h"

using namespace engine;

namespace {

// Clicks a button given by its path below the Canvas. The ASSERT macros need a function that
// returns void, and a failure leaves this helper but not the calling test, which runs on with the
// failure recorded.
void press(Engine& eng, const char* path) {
    SceneObject* o = eng.findObject("Canvas")->find(path);
    ASSERT_TRUE(o) << path;
    ASSERT_TRUE(o->getComponent<Button>()->click()) << path;
}

TEST(CameraRigsSceneTest, FreeRoamKeyCyclesFollowOrbitAndSideViews) {
    // levelClear is static and outlives an engine, so it is set here in case an earlier test left
    // it true.
    GamePlayControl::levelClear = false;
    LogCapture log;
    Engine eng;
    eng.scenes().setBuild({{"Desert", BuildFreeRoamScene, 1}});
    eng.preferences().setInt(PrefKeys::Car, 1);
    eng.scenes().openNow("Desert");
    eng.runFrames(10);
    SceneObject* car = eng.findFirst<PlayerControl>()->spawnedCar();
    ASSERT_TRUE(car);
    auto* follow = eng.findFirst<platform::FollowCamera>();
    EXPECT_EQ(eng.mainCamera()->object(), follow->object());

    // One press moves the view on by one. The extra frames give the switch time to take effect
    // before the checks.
    auto cycle = [&] {
        eng.input().pressKey(CameraViewCycle::kDefaultKey);
        eng.runFrames(3);
    };
    cycle();
    SmoothCameraAdvanced* orbit = SmoothCameraAdvanced::Instance();
    ASSERT_TRUE(orbit);
    EXPECT_EQ(eng.mainCamera()->object(), orbit->object()) << "one view at a time";
    EXPECT_FALSE(follow->object()->activeInHierarchy());
    EXPECT_EQ(SmoothCameraAdvanced::Target(), car);
    EXPECT_EQ(orbit->object()->parent(), car);
    // It fitted itself to the drawn body (the model root), not to its 3-unit default.
    const float tall = car->find("JNT_Root")->getComponent<MeshRenderer>()->worldBounds().size().y;
    // The fitted distance is the model's height plus 1, measured here from the renderer's world
    // bounds.
    EXPECT_NEAR(SmoothCameraAdvanced::Distance().Current(), tall + 1.f, 0.01f);
    // The arrow keys pan it, as its default bindings say, and stop driving meanwhile.
    EXPECT_FALSE(eng.input().arrowKeysDrive());
    eng.input().setKey(key::Right, true);
    eng.runSeconds(0.5);
    eng.input().setKey(key::Right, false);
    // The right arrow pans by 1 unit a second, so half a second gives 0.5. The tolerance leaves
    // room for a few frames more or less.
    EXPECT_NEAR(SmoothCameraAdvanced::PanX().Current(), 0.5f, 0.05f);

    cycle();
    EXPECT_EQ(eng.mainCamera()->object()->name(), "SideCamera");
    // The side camera eases towards its place, closing 5 * dt of the gap each frame. After three
    // seconds what is left is far below the 0.05 tolerance.
    eng.runSeconds(3.0);
    const Vec3 side = eng.mainCamera()->object()->position();
    EXPECT_NEAR(side.x, car->position().x - 5.f, 0.05f);
    EXPECT_NEAR(side.z, car->position().z, 0.05f);

    EXPECT_TRUE(eng.input().arrowKeysDrive());

    // The third press wraps around to the follow camera the scene began with.
    cycle();
    EXPECT_EQ(eng.mainCamera()->object(), follow->object());
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(CameraRigsSceneTest, GarageOpensTheShowroomSideMountAndTheButtonTogglesSpeed) {
    Engine eng;
    eng.scenes().setBuild({{"MainMenu", BuildMainMenuScene, 1}});
    eng.scenes().openNow("MainMenu");
    eng.runFrames(3);
    auto* showroom = eng.findObject("Main Camera")->getComponent<CameraScript>();
    ASSERT_TRUE(showroom);
    EXPECT_EQ(showroom->TargetTransform(), eng.findObject("ShowroomOverview"));
    press(eng, "MainPanel/PlayButton");
    eng.runFrame();
    press(eng, "LevelsPanel/GarageButton");
    eng.runFrame();
    EXPECT_EQ(showroom->TargetTransform(), eng.findObject("ShowroomSide"));
    press(eng, "CarPanel/CameraSpeedButton");
    // LerpSpeed() is the speed asked for and changes with the click, so no frame is needed in
    // between. CurrentLerpSpeed() is the one that drifts there over time.
    EXPECT_EQ(showroom->LerpSpeed(), 3.f);
    press(eng, "CarPanel/CameraSpeedButton");
    EXPECT_EQ(showroom->LerpSpeed(), 1.f);
}

TEST(CameraRigsSceneTest, EveryDestinationCarriesABillboardFacingTheCamera) {
    // Both flags are static and may carry over from another test, so they are cleared before the
    // level is built.
    GamePlayControl::levelClear = GamePlayControl::gameOver = false;
    Engine eng;
    eng.scenes().setBuild({{"Level1", LevelScene::Build, 1}});
    eng.preferences().setInt(PrefKeys::Car, 1);
    eng.scenes().openNow("Level1");
    eng.runFrames(5);
    ASSERT_TRUE(eng.mainCamera());
    SceneObject* camera = eng.mainCamera()->object();
    SceneObject* chain = eng.findObject("PlayerControl");
    ASSERT_TRUE(chain);
    int markers = 0, facing = 0;
    // The destinations are the direct children of the PlayerControl object. Each has to carry a
    // marker wired to the main camera, whether it is active or not.
    for (std::size_t i = 0; i < chain->childCount(); ++i) {
        SceneObject* marker = chain->child(i)->find("Marker");
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->getComponent<LookAt>()->mainCamera.get(), camera);
        ++markers;
        // Destinations further down the chain wait inactive, and their markers with them.
        if (!marker->activeInHierarchy()) continue;
        const Vec3 toCamera = glm::normalize(camera->position() - marker->position());
        // For unit vectors a dot product above 0.999 means the two directions differ by less than
        // about 2.6 degrees.
        EXPECT_GT(glm::dot(marker->forward(), toCamera), 0.999f);
        // The drawn face looks the same way.
        EXPECT_GT(glm::dot(marker->find("Sign")->up(), toCamera), 0.999f);
        ++facing;
    }
    EXPECT_EQ(markers, static_cast<int>(chain->childCount()));
    // One destination is active at the start, so exactly one marker gets as far as the direction
    // checks. This count also fails if the loop skipped them all.
    EXPECT_EQ(facing, 1);
}

}  // namespace
