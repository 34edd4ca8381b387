/*
 * Loads two small JSON scenes through SceneFile and checks what ends up in the camera components.
 * The first is valid, with components that refer to other objects by name, and has to load without
 * a logged error. The second holds four faulty values and still has to build its objects.
 * RegisterGameComponents runs before each load so that the type names in the JSON are known. Part
 * of the result is read through SmoothCameraAdvanced's static getters, the rest from components on
 * objects looked up by name.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraScript.h"
#include "game/camera/CameraShake.h"
#include "game/camera/LookAt.h"
#include "game/camera/SmoothCameraAdvanced.h"
#include "game/scenes/GameComponents.h"
#include "platform/camera/ObstacleBumper.h"

using namespace engine;

namespace {

TEST(CameraComponentsTest, SceneFilesSetTheRigsFields) {
    RegisterGameComponents();
    LogCapture log;
    Engine eng;
    Scene& scene = eng.scenes().activeScene();
    // The controls list is flat, four numbers to a binding: target, mouse code, key code, step. So
    // 1, 1, 0, 2 is Distance on the scroll wheel with step 2, and 2, 0, 276, -1 is PanX on the
    // left arrow with step -1.
    SceneFileResult r = SceneFile::loadFromString(R"({"objects": [
        {"name": "Car", "position": [0, 0, 10], "components": [{"type": "PropsDescriptor"}],
         "children": [{"name": "JNT_Root", "position": [0, 1, 0], "scale": [2, 2, 4],
                       "components": [{"type": "MeshRenderer", "mesh": "box"}]}]},
        {"name": "OrbitCamera", "tag": "MainCamera", "components": [
            {"type": "Camera"},
            {"type": "ObstacleBumper", "mode": "TriggerVolume", "checkDistance": 12},
            {"type": "SmoothCameraAdvanced", "target": "Car", "bumper": "OrbitCamera",
             "controls": [1, 1, 0, 2, 2, 0, 276, -1]}]},
        {"name": "Mount"},
        {"name": "Rig", "components": [
            {"type": "CameraScript", "camTransform1": "Mount", "camTransform2": "Car"},
            {"type": "CameraController", "player": "Car", "offsetX": -8, "maximumDistance": 4},
            {"type": "CameraShake", "bigRadius": 0.5, "smallSpeed": 3},
            {"type": "LookAt", "mainCamera": "OrbitCamera"}]}
    ]})",
                                                  "rigs.json", scene);
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(log.errorCount(), 0);
    SceneObject* car = SceneFile::find(scene, "Car");
    // Focused at creation on its scene target and fitted to the 2-unit model.
    EXPECT_EQ(SmoothCameraAdvanced::Target(), car);
    // JNT_Root is a box scaled by 2 in y, and the fitted height is the model's height plus 0.5, so
    // 2 + 0.5 = 2.5.
    EXPECT_NEAR(SmoothCameraAdvanced::Height().Current(), 2.5f, 1e-5f);
    auto* bumper = SmoothCameraAdvanced::Bumper();
    ASSERT_TRUE(bumper);
    EXPECT_EQ(bumper->mode, platform::ObstacleBumper::Mode::TriggerVolume);
    EXPECT_EQ(bumper->checkDistance, 12.f);
    auto controls = SmoothCameraAdvanced::Controls();
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(controls.size(), 2u);
    EXPECT_EQ(controls[0].Target(), TargetEnum::Distance);
    EXPECT_EQ(controls[0].MouseCode(), MouseCodeEnum::ScrollWheel);
    EXPECT_EQ(controls[0].StepSize(), 2.f);
    EXPECT_EQ(controls[1].Target(), TargetEnum::PanX);
    EXPECT_EQ(controls[1].KeyCode(), key::Left);
    EXPECT_EQ(controls[1].StepSize(), -1.f);

    SceneObject* rig = SceneFile::find(scene, "Rig");
    EXPECT_EQ(rig->getComponent<CameraScript>()->camTransform2.get(), car);
    EXPECT_EQ(rig->getComponent<CameraController>()->offsetX, -8.f);
    EXPECT_EQ(rig->getComponent<CameraController>()->maximumDistance, 4.f);
    EXPECT_EQ(rig->getComponent<CameraShake>()->bigRadius, 0.5f);
    EXPECT_EQ(rig->getComponent<CameraShake>()->smallSpeed, 3.f);
    // The orbit camera now rides on the car.
    EXPECT_EQ(rig->getComponent<LookAt>()->mainCamera.get(),
              SceneFile::find(scene, "Car/OrbitCamera"));
}

TEST(CameraComponentsTest, BadBindingsAndModesAreOneErrorEachAndLeftOut) {
    RegisterGameComponents();
    LogCapture log;
    Engine eng;
    // One error is due for each of these: a mode name that does not exist, three numbers where a
    // binding takes four, a binding target of 9, and a maximumDistance of 0.
    SceneFileResult r = SceneFile::loadFromString(R"({"objects": [
        {"name": "A", "components": [
            {"type": "ObstacleBumper", "mode": "Sideways"},
            {"type": "SmoothCameraAdvanced", "controls": [1, 1, 0]}]},
        {"name": "B", "components": [
            {"type": "SmoothCameraAdvanced", "controls": [9, 0, 0, 1]},
            {"type": "CameraController", "maximumDistance": 0}]}
    ]})",
                                                  "bad.json", eng.scenes().activeScene());
    EXPECT_EQ(r.errors, 4);
    EXPECT_EQ(log.errorCount(), 4);
    SceneObject* a = SceneFile::find(eng.scenes().activeScene(), "A");
    // A refused value does not keep its component from being added. The field stays at its
    // default: RayCast here, an empty binding list for the controls, 2 for maximumDistance.
    EXPECT_EQ(a->getComponent<platform::ObstacleBumper>()->mode,
              platform::ObstacleBumper::Mode::RayCast);
    EXPECT_TRUE(a->getComponent<SmoothCameraAdvanced>()->SceneControls().empty());
    SceneObject* b = SceneFile::find(eng.scenes().activeScene(), "B");
    EXPECT_EQ(b->getComponent<CameraController>()->maximumDistance, 2.f);
}

}  // namespace
