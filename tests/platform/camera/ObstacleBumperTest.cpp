#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/camera/SmoothCameraAdvanced.h"
#include "platform/camera/ObstacleBumper.h"

using namespace engine;
using platform::ObstacleBumper;

namespace {

// A target at the origin facing +Z with a wall 3 units behind it; the camera wants to be at
// z = -6, beyond the wall.
class Bumper : public ::testing::Test {
protected:
    void SetUp() override {
        target = eng.createObject("Target");
        target->createChild("Hull")->addComponent<BoxCollider>(Vec3(2.f, 1.f, 4.f));
        wall = eng.createObject("Wall");
        wall->setPosition({0.f, 1.f, -3.5f});
        wall->addComponent<BoxCollider>(Vec3(10.f, 6.f, 1.f));  // near face at z = -3
        camera = eng.createObject("Camera");
        bumper = camera->addComponent<ObstacleBumper>();
        eng.runFrame();
    }
    Engine eng;
    SceneObject* target = nullptr;
    SceneObject* wall = nullptr;
    SceneObject* camera = nullptr;
    ObstacleBumper* bumper = nullptr;
    const Vec3 wanted{0.f, 2.f, -6.f};
};

TEST_F(Bumper, RayStopsAtTheWallAndEasesTheHeight) {
    bumper->cameraHeight = 0.5f;
    const Vec3 p = bumper->UpdatePosition(target, camera, wanted, 0.25f);
    EXPECT_NEAR(p.z, -3.f, 1e-3f);
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
    // The ray from (0,0,0) to (0,2,-6) meets z = -3 at y = 1: from 1.5 a quarter to 2.
    EXPECT_NEAR(p.y, 1.5f + (2.f - 1.5f) * 0.25f, 1e-3f);
}

TEST_F(Bumper, TargetIgnoredAndFarObjectsAreNoObstacle) {
    bumper->AddIgnored(wall);
    EXPECT_EQ(bumper->UpdatePosition(target, camera, wanted, 0.1f), wanted);
    bumper->RemoveIgnored(wall);
    // Beyond the wanted place, or past the check distance: not in the way.
    EXPECT_EQ(bumper->UpdatePosition(target, camera, {0.f, 2.f, -2.f}, 0.1f), Vec3(0.f, 2.f, -2.f));
    bumper->checkDistance = 2.f;
    EXPECT_EQ(bumper->UpdatePosition(target, camera, wanted, 0.1f), wanted);
    bumper->checkDistance = 30.f;
    bumper->mode = ObstacleBumper::Mode::None;
    EXPECT_EQ(bumper->UpdatePosition(target, camera, wanted, 0.1f), wanted);
}

TEST_F(Bumper, IgnoreListRemovesTheFirstOccurrenceOnly) {
    bumper->AddIgnored(wall);
    bumper->AddIgnored(target);
    bumper->AddIgnored(wall);
    bumper->RemoveIgnored(wall);
    ASSERT_EQ(bumper->IgnoreList().size(), 2u);
    EXPECT_EQ(bumper->IgnoreList()[0], target);
    EXPECT_EQ(bumper->IgnoreList()[1], wall);
    bumper->RemoveIgnored(camera);  // absent: no change
    EXPECT_EQ(bumper->IgnoreList().size(), 2u);
    EXPECT_TRUE(bumper->IsIgnored(target->find("Hull")));
}

TEST_F(Bumper, TriggerVolumeReportsTheWallOnceItTouches) {
    bumper->mode = ObstacleBumper::Mode::TriggerVolume;
    // The box is placed by this call; its contacts arrive with the next physics step.
    EXPECT_EQ(bumper->UpdatePosition(target, camera, wanted, 0.1f), wanted);
    eng.runFrames(3);
    EXPECT_NEAR(bumper->UpdatePosition(target, camera, wanted, 0.1f).z, -3.f, 1e-3f);
    bumper->AddIgnored(wall);
    EXPECT_EQ(bumper->UpdatePosition(target, camera, wanted, 0.1f), wanted);
}

// The orbit camera behind a driven-off target: the wall pulls it in front, an ignored wall
// does not.
TEST(BumperOnOrbitCamera, WallBetweenTargetAndCameraMovesTheCameraInFront) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored);
        Engine eng;
        eng.setFrameTime(0.02f);
        SceneObject* target = eng.createObject("Target");
        target->addComponent<BoxCollider>(Vec3(2.f, 1.f, 4.f));
        SceneObject* wall = eng.createObject("Wall");
        wall->setPosition({0.f, 1.f, -3.5f});
        wall->addComponent<BoxCollider>(Vec3(10.f, 6.f, 1.f));
        SceneObject* cam = eng.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        cam->setPosition({0.f, 3.f, 8.f});
        auto* bumper = cam->addComponent<ObstacleBumper>();
        cam->addComponent<SmoothCameraAdvanced>()->bumper = bumper;
        if (ignored) bumper->AddIgnored(wall);
        SmoothCameraAdvanced::SetDistance(LimitedFloat(6.f, 1.f, 10.f));
        SmoothCameraAdvanced::SetHeight(LimitedFloat(2.f, 1.f, 5.f));
        SmoothCameraAdvanced::SetTranslationType(SmoothCameraAdvanced::MovementType::Instant);
        SmoothCameraAdvanced::FocusOn(target);
        eng.runFrames(30);
        if (ignored)
            EXPECT_NEAR(cam->position().z, -6.f, 1e-4f);
        else
            EXPECT_NEAR(cam->position().z, -3.f, 1e-3f);
    }
}

}  // namespace
