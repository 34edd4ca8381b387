/*
 * Tests the orbit camera, which is driven almost wholly through static functions that act on one
 * instance per engine. FocusOn parents the camera to a target and fits height and distance to its
 * model; each frame the bindings then change the limited values, and the camera moves towards the
 * place they describe and turns to its look point. The fixture supplies a tagged camera, a bumper
 * and a car, and the tests trace this path with exact numbers. The last tests use engines of their
 * own, because they are about how the instance is found or made.
 */
#include <gtest/gtest.h>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/SmoothCameraAdvanced.h"
#include "platform/camera/ObstacleBumper.h"
#include "platform/camera/PropsDescriptor.h"

using namespace engine;
using Movement = SmoothCameraAdvanced::MovementType;

namespace {

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A main camera with the orbit component and its default bindings, plus a car 1 unit tall. No
// target is set, so a test calls FocusOn when it wants the camera to follow.
class OrbitCamera : public ::testing::Test {
protected:
    void SetUp() override {
        // A 0.02 s frame keeps the sums simple: damping 5 gives 0.1 a frame, and a wheel reading
        // of 0.1 gives 0.2 for each unit of step.
        eng.setFrameTime(0.02f);
        camera = eng.createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->addComponent<Camera>();
        camera->setPosition({0.f, 2.f, -5.f});
        bumper = camera->addComponent<platform::ObstacleBumper>();
        // With the bumper off, the wanted place is used unchanged and positions can be compared
        // directly.
        bumper->mode = platform::ObstacleBumper::Mode::None;
        orbit = camera->addComponent<SmoothCameraAdvanced>();
        orbit->bumper = bumper;
        orbit->AppendDefaultControls();
        car = model("Car", 1.f, {10.f, 0.f, 20.f});
    }
    // A followed object whose model root is `h` units tall.
    SceneObject* model(const char* name, float h, const Vec3& at) {
        SceneObject* o = eng.createObject(name);
        o->setPosition(at);
        o->addComponent<platform::PropsDescriptor>();
        SceneObject* root = o->createChild("JNT_Root");
        // The box is centred on its own origin, so raising it by half its height puts its base at
        // the object's origin.
        root->setLocalPosition({0.f, h * 0.5f, 0.f});
        root->setLocalScale({1.5f, h, 3.f});
        root->addComponent<MeshRenderer>()->mesh = meshes::box();
        return o;
    }
    // The place the camera should reach, in world space: a point in the target's local frame,
    // panned sideways, raised by the height and set behind it by the distance. It reads the values
    // as they are now, so call it after the frame that changed them.
    Vec3 wanted(SceneObject* t) {
        return t->transformPoint({SmoothCameraAdvanced::PanX().Current(),
                                  SmoothCameraAdvanced::Height().Current(),
                                  -SmoothCameraAdvanced::Distance().Current()});
    }
    // The axis keeps its value until it is set again, so it goes back to 0 after one frame. A call
    // therefore counts as a single wheel step, though two frames pass.
    void wheel(float reading) {
        eng.input().setAxis("Mouse ScrollWheel", reading);
        eng.runFrame();
        eng.input().setAxis("Mouse ScrollWheel", 0.f);
        eng.runFrame();
    }

    Engine eng;
    SceneObject* camera = nullptr;
    SceneObject* car = nullptr;
    platform::ObstacleBumper* bumper = nullptr;
    SmoothCameraAdvanced* orbit = nullptr;
};

TEST_F(OrbitCamera, FocusOnFitsTallAndSmallModelsThroughTheClamps) {
    struct Case {
        float h, height, distance;
    };
    // The fit is height h + 0.5 and distance h + 1, each then clamped. For h = 6 the height 6.5
    // stops at the maximum of 5 and the distance is 7. For h = 0.2 the height 0.7 is raised to the
    // minimum of 1 and the distance is 1.2.
    for (Case c : {Case{6.f, 5.f, 7.f}, Case{0.2f, 1.f, 1.2f}}) {
        SCOPED_TRACE(c.h);
        SceneObject* t = model("Model", c.h, {3.f, 0.f, 4.f});
        // Both pans start away from 0 so that the reset done by FocusOn can be seen.
        SmoothCameraAdvanced::SetPanX(LimitedFloat(0.7f, -1.f, 1.f));
        SmoothCameraAdvanced::SetPanY(LimitedFloat(1.5f, 0.f, 2.f));
        const Vec3 before = camera->position();
        SmoothCameraAdvanced::FocusOn(t);
        EXPECT_EQ(camera->parent(), t);
        // Taking a new parent must not move the camera in the world. It gets to its new place in
        // later frames.
        expectNear(camera->position(), before);
        EXPECT_NEAR(SmoothCameraAdvanced::Height().Current(), c.height, 1e-5f);
        EXPECT_NEAR(SmoothCameraAdvanced::Distance().Current(), c.distance, 1e-5f);
        EXPECT_EQ(SmoothCameraAdvanced::PanX().Current(), 0.f);
        EXPECT_EQ(SmoothCameraAdvanced::PanY().Current(), 0.f);
        expectNear(SmoothCameraAdvanced::LookAtOffset(), {0.f, c.h, 0.f});
        SmoothCameraAdvanced::SetTranslationType(Movement::Instant);
        // 1000 * 0.02 = 20, which is clamped to a full turn.
        SmoothCameraAdvanced::SetRotationDamping(1000.f);  // turns fully in the one frame
        eng.runFrame();
        expectNear(camera->position(), wanted(t));
        // Looks at the point h above the target's origin.
        Vec3 toLook = glm::normalize(t->position() + Vec3(0.f, c.h, 0.f) - camera->position());
        expectNear(camera->forward(), toLook, 1e-3f);
    }
}

// The fit needs a PropsDescriptor on the target. Without one, the target is still taken, but
// height and distance keep their defaults of 1 and 3, and ResetPosition changes nothing.
TEST_F(OrbitCamera, TargetWithoutDescriptorKeepsTheValues) {
    SceneObject* plain = eng.createObject("Plain");
    SmoothCameraAdvanced::FocusOn(plain);
    EXPECT_EQ(SmoothCameraAdvanced::Target(), plain);
    EXPECT_EQ(SmoothCameraAdvanced::Height().Current(), 1.f);
    EXPECT_EQ(SmoothCameraAdvanced::Distance().Current(), 3.f);
    SmoothCameraAdvanced::SetPanX(LimitedFloat(0.5f, -1.f, 1.f));
    SmoothCameraAdvanced::ResetPosition();
    EXPECT_EQ(SmoothCameraAdvanced::PanX().Current(), 0.5f) << "nothing to re-aim at";

    SmoothCameraAdvanced::FocusOn(car);
    SmoothCameraAdvanced::SetPanX(LimitedFloat(0.5f, -1.f, 1.f));
    SmoothCameraAdvanced::SetLookAtOffset({1.f, 1.f, 1.f});
    SmoothCameraAdvanced::SetHeight(LimitedFloat(4.f, 1.f, 5.f));
    // With a descriptor, ResetPosition centres the pan and puts the look point back at the model's
    // height of 1. It does not fit the height again, so the 4 set above stays.
    SmoothCameraAdvanced::ResetPosition();
    EXPECT_EQ(SmoothCameraAdvanced::PanX().Current(), 0.f);
    expectNear(SmoothCameraAdvanced::LookAtOffset(), {0.f, 1.f, 0.f});
    EXPECT_EQ(SmoothCameraAdvanced::Height().Current(), 4.f);
}

TEST_F(OrbitCamera, WheelStepsMoveTheValuesAndStopAtTheBounds) {
    SmoothCameraAdvanced::FocusOn(car);  // height 1.5, distance 2
    wheel(0.1f);  // forward: closer, lower, aims lower (distance -0.4, height -0.2, panY -0.1)
    EXPECT_NEAR(SmoothCameraAdvanced::Distance().Current(), 1.6f, 1e-5f);
    EXPECT_NEAR(SmoothCameraAdvanced::Height().Current(), 1.3f, 1e-5f);
    // 0 - 0.1 would fall below the lower bound, so PanY stays at exactly 0.
    EXPECT_EQ(SmoothCameraAdvanced::PanY().Current(), 0.f);
    SmoothCameraAdvanced::SetDistance(LimitedFloat(10.f, 1.f, 10.f));
    // Backwards the signs turn round: distance 10 + 0.4 is held at its maximum, while PanY rises
    // from 0 to 0.1.
    wheel(-0.1f);
    EXPECT_EQ(SmoothCameraAdvanced::Distance().Current(), 10.f);
    EXPECT_NEAR(SmoothCameraAdvanced::PanY().Current(), 0.1f, 1e-5f);
}

TEST_F(OrbitCamera, DoubledDefaultsChangeTwiceAsFastAndPivotChangesNothing) {
    SmoothCameraAdvanced::FocusOn(car);
    orbit->AppendDefaultControls();
    // The defaults are five bindings, and appending adds them again without looking for
    // duplicates. Both wheel bindings for the distance then act in the same frame, 0.4 each, which
    // gives 0.8.
    ASSERT_EQ(SmoothCameraAdvanced::Controls().size(), 10u);
    wheel(0.1f);
    EXPECT_NEAR(SmoothCameraAdvanced::Distance().Current(), 2.f - 0.8f, 1e-5f);

    // SetControls replaces the whole list, so the Pivot binding is the only one left. Thirty
    // frames at 5 units a second would add 3 to a value if it were applied to one.
    SmoothCameraAdvanced::SetControls({CameraControl(TargetEnum::Pivot, 'p', 5.f)});
    const float d = SmoothCameraAdvanced::Distance().Current();
    const float h = SmoothCameraAdvanced::Height().Current();
    eng.input().setKey('p', true);
    eng.runFrames(30);
    EXPECT_EQ(SmoothCameraAdvanced::Distance().Current(), d);
    EXPECT_EQ(SmoothCameraAdvanced::Height().Current(), h);
    EXPECT_EQ(SmoothCameraAdvanced::PanX().Current(), 0.f);
    EXPECT_EQ(SmoothCameraAdvanced::PanY().Current(), 0.f);
}

// Turning is tied to moving: once the camera stands at its wanted place, the frame's work ends
// before the rotation. Code that changes just the look point will therefore see no effect until
// the wanted place moves as well.
TEST_F(OrbitCamera, CameraAlreadyInPlaceIsNotReAimed) {
    SmoothCameraAdvanced::SetTranslationType(Movement::Instant);
    SmoothCameraAdvanced::FocusOn(car);
    eng.runFrames(60);  // the camera rides on the car at its wanted place
    const Quat aimed = camera->rotation();
    SmoothCameraAdvanced::SetPanY(LimitedFloat(2.f, 0.f, 2.f));
    SmoothCameraAdvanced::SetLookAtOffset({0.f, -3.f, 0.f});
    eng.runFrames(10);
    EXPECT_EQ(camera->rotation(), aimed) << "a look-point change alone leaves it un-aimed";
    // The wanted place moves back from distance 2 to 5, so the camera moves and is aimed again,
    // now at the changed look point.
    SmoothCameraAdvanced::SetDistance(LimitedFloat(5.f, 1.f, 10.f));
    eng.runFrame();
    EXPECT_NE(camera->rotation(), aimed);
    expectNear(camera->position(), wanted(car));
}

TEST_F(OrbitCamera, MovementTypesEaseByFrameTimeTimesDamping) {
    SmoothCameraAdvanced::FocusOn(car);
    camera->setParent(nullptr);  // hold the target still relative to the world
    const Vec3 start = camera->position();
    eng.runFrame();
    // The car stands still and no input is given, so this place also serves for the steps below.
    const Vec3 w = wanted(car);
    // Spherical about the world origin, not about the target.
    expectNear(camera->position(), math::slerp(start, w, 0.02f * 5.f));

    SmoothCameraAdvanced::SetTranslationType(Movement::LinearInterpolation);
    const Vec3 p = camera->position();
    eng.runFrame();
    // The linear type uses the same fraction, 0.02 * 5 = 0.1, but along the straight line from p
    // to w.
    expectNear(camera->position(), p + (w - p) * 0.1f);

    SmoothCameraAdvanced::SetDamping(100.f);  // t clamps to 1
    eng.runFrame();
    expectNear(camera->position(), w);
}

// 7 matches none of the movement types, so no move is made. The camera is still away from its
// wanted place, which is why it goes on turning.
TEST_F(OrbitCamera, UnknownMovementTypeStaysButStillTurns) {
    SmoothCameraAdvanced::FocusOn(car);
    SmoothCameraAdvanced::SetTranslationType(static_cast<Movement>(7));
    const Vec3 at = camera->position();
    const Quat facing = camera->rotation();
    eng.runFrames(5);
    expectNear(camera->position(), at);
    EXPECT_NE(camera->rotation(), facing);
}

// The bumper has to ignore the camera itself and what it follows. Setting the same target three
// times must not pile up entries, and a new target has to take the old one's place in the list.
TEST_F(OrbitCamera, IgnoreListHoldsTheCameraAndTheCurrentTargetOnce) {
    SmoothCameraAdvanced::FocusOn(car);
    SmoothCameraAdvanced::SetTarget(car);
    SmoothCameraAdvanced::FocusOn(car);
    auto count = [&](SceneObject* o) {
        int n = 0;
        // The comparison counts as 1 or 0, so n ends as the number of entries that refer to o.
        for (const auto& r : bumper->IgnoreList()) n += r == o;
        return n;
    };
    EXPECT_EQ(count(car), 1);
    EXPECT_EQ(count(camera), 1);
    SceneObject* other = model("Other", 1.f, {0.f, 0.f, 0.f});
    SmoothCameraAdvanced::SetTarget(other);
    EXPECT_EQ(count(car), 0);
    EXPECT_EQ(count(other), 1);
}

TEST_F(OrbitCamera, WithoutTargetBindingsStillRunButNothingMoves) {
    const Vec3 at = camera->position();
    const Quat facing = camera->rotation();
    eng.input().setKey(key::Right, true);
    eng.runFrames(25);
    // 25 frames of 0.02 s at 1 unit a second make 0.5. The bindings change the values with or
    // without a target.
    EXPECT_NEAR(SmoothCameraAdvanced::PanX().Current(), 0.5f, 1e-4f);
    expectNear(camera->position(), at);
    EXPECT_EQ(camera->rotation(), facing);
    SmoothCameraAdvanced::FocusOn(car);
    eng.destroy(car);
    eng.runFrames(2);
    // Once the car is destroyed the target reads as null and does not return a stale pointer.
    EXPECT_EQ(SmoothCameraAdvanced::Target(), nullptr);
}

// Each block has its own engine, so an instance from one must not show up in the next. The suite
// name differs from the fixture's because GoogleTest does not allow TEST and TEST_F to share one.
TEST(OrbitCameraInstance, FoundMadeOnDemandOrAbsent) {
    {
        Engine eng;
        EXPECT_EQ(SmoothCameraAdvanced::Instance(), nullptr);
        SmoothCameraAdvanced::FocusOn(eng.createObject("Car"));  // no camera: nothing happens
        EXPECT_EQ(SmoothCameraAdvanced::Target(), nullptr);
    }
    {
        Engine eng;
        SceneObject* cam = eng.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
        // The camera tagged MainCamera has no orbit component yet, so the first call adds one to
        // it. The second call has to return that same component.
        SmoothCameraAdvanced* made = SmoothCameraAdvanced::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->object(), cam);
        EXPECT_EQ(SmoothCameraAdvanced::Instance(), made);
        // Made on demand there is no bumper: the wanted place is used as it is.
        SceneObject* car = eng.createObject("Car");
        car->setPosition({0.f, 0.f, 10.f});
        SmoothCameraAdvanced::SetTranslationType(Movement::Instant);
        SmoothCameraAdvanced::FocusOn(car);
        eng.runFrame();
        // The car has no descriptor, so the defaults hold: height 1, and distance 3 behind z = 10,
        // which gives z = 7.
        expectNear(cam->position(), {0.f, 1.f, 7.f});
    }
    {
        Engine eng;
        // This rig has neither a Camera nor a tag. The component placed on it is enough for
        // Instance() to find.
        SceneObject* rig = eng.createObject("Rig");
        auto* placed = rig->addComponent<SmoothCameraAdvanced>();
        EXPECT_EQ(SmoothCameraAdvanced::Instance(), placed) << "the stored one, not the dead one";
    }
}

TEST(OrbitCameraInstance, SceneTargetIsFocusedAtCreation) {
    Engine eng;
    SceneObject* car = eng.createObject("Car");
    SceneObject* rig = eng.createObject("Rig");
    // Scene content is created with its scene: a batch delays creation until all is set.
    eng.beginBatch();
    auto* orbit = rig->addComponent<SmoothCameraAdvanced>();
    // The target has to be set before endBatch, because creation happens there and that is when
    // the target is focused.
    orbit->SetSceneTarget(car);
    eng.endBatch();
    EXPECT_EQ(SmoothCameraAdvanced::Target(), car);
    // The scene target goes through the same focusing as FocusOn, so the rig also becomes a child
    // of the car.
    EXPECT_EQ(rig->parent(), car);
}

}  // namespace
