/*
 * Opens each of the three maps in a fresh engine with vehicle 2 stored as the choice, and checks
 * that this vehicle is spawned, tagged as the player and followed by the camera.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/MainMenuScene.h"
#include "game/state/PrefKeys.h"
#include "platform/vehicle/FollowCamera.h"

namespace {

TEST(FreeRoamSceneTest, EachMapSpawnsTheGarageVehicleForTheCamera) {
    // The flag is static and outlives each engine, so a value left by another test would fail the
    // check at the end.
    GamePlayControl::levelClear = false;
    for (const char* map : {"Desert", "Mountains", "Valley"}) {
        SCOPED_TRACE(map);
        engine::LogCapture log;
        engine::Engine eng;
        eng.scenes().setBuild({{map, BuildFreeRoamScene, 1}});
        eng.preferences().setInt(PrefKeys::Car, 2);
        eng.scenes().openNow(map);
        eng.runFrames(30);
        engine::SceneObject* car = eng.findObject("Sedan");  // vehicle 2
        ASSERT_TRUE(car);
        EXPECT_TRUE(car->compareTag("Player"));
        auto* follow = eng.findFirst<platform::FollowCamera>();
        ASSERT_TRUE(follow);
        EXPECT_EQ(follow->playerCar.get(), car);
        EXPECT_FALSE(GamePlayControl::levelClear) << "a drive without destinations never ends";
        EXPECT_EQ(log.errorCount(), 0);
    }
}

}  // namespace
