/*
 * Checks how a CameraControl turns a mouse axis or a held key into an amount per frame. A Sampler
 * behaviour holds the binding and reads Value() during the engine's update, so each test sets the
 * input, runs frames and then looks at the last amount or the sum. An axis gives reading * step *
 * frame time * 100, with the sign flipped for the wheel; a key gives step * frame time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/camera/CameraControl.h"

using namespace engine;

namespace {

// Sums a binding's value over the frames of a run, read inside each frame's update.
class Sampler : public Behaviour {
public:
    CameraControl control;
    float sum = 0.f;
    float last = 0.f;
    void onUpdate() override {
        last = control.Value();
        sum += last;
    }
};

class CameraControlTest : public ::testing::Test {
protected:
    // The object belongs to the fixture's engine, so the returned pointer is good until that
    // object is destroyed. The binding is copied in, and a test changes the copy through
    // s->control.
    Sampler* sampler(const CameraControl& c) {
        auto* s = eng.createObject("Sampler")->addComponent<Sampler>();
        s->control = c;
        return s;
    }
    Engine eng;
};

TEST_F(CameraControlTest, DefaultsAndConstructors) {
    CameraControl none;
    EXPECT_EQ(none.Target(), TargetEnum::Distance);
    EXPECT_EQ(none.StepSize(), 1.f);
    EXPECT_EQ(none.MouseCode(), MouseCodeEnum::None);
    EXPECT_EQ(none.KeyCode(), 0);
    CameraControl key(TargetEnum::PanX, key::Left, -1.f);
    EXPECT_EQ(key.MouseCode(), MouseCodeEnum::None);
    EXPECT_EQ(key.KeyCode(), key::Left);
    CameraControl wheel(TargetEnum::Height, MouseCodeEnum::ScrollWheel, 2.f);
    EXPECT_EQ(wheel.KeyCode(), 0);
    CameraControl both(TargetEnum::PanY, 'q', MouseCodeEnum::Y, 0.5f);
    EXPECT_EQ(both.Target(), TargetEnum::PanY);
    EXPECT_EQ(both.KeyCode(), 'q');
    EXPECT_EQ(both.MouseCode(), MouseCodeEnum::Y);
    EXPECT_EQ(both.StepSize(), 0.5f);
}

TEST_F(CameraControlTest, UnboundGivesNothingEvenWithInputAround) {
    Sampler* s = sampler(CameraControl());
    eng.input().setAxis("Mouse ScrollWheel", 1.f);
    eng.input().setAxis("Mouse X", 1.f);
    // An unbound control has key code 0, so key 0 is held down here to show that 0 means no key
    // and is not looked up as one.
    eng.input().setKey(0, true);
    eng.runFrames(5);
    EXPECT_EQ(s->sum, 0.f);
    EXPECT_FALSE(s->control.IsPressed());
}

TEST_F(CameraControlTest, AxesScaleByAHundredAndTheWheelIsNegated) {
    eng.setFrameTime(0.02f);
    struct Case {
        MouseCodeEnum code;
        const char* axis;
        float reading, step, expected;
    };
    // At 0.02 s a frame the factor is 0.02 * 100 = 2. The wheel gives -(0.1 * 2 * 2) = -0.4, Mouse
    // X gives 0.1 * 2 * 2 = 0.4, and Mouse Y gives -0.05 * 1 * 2 = -0.1.
    for (Case c : {Case{MouseCodeEnum::ScrollWheel, "Mouse ScrollWheel", 0.1f, 2.f, -0.4f},
                   Case{MouseCodeEnum::X, "Mouse X", 0.1f, 2.f, 0.4f},
                   Case{MouseCodeEnum::Y, "Mouse Y", -0.05f, 1.f, -0.1f}}) {
        SCOPED_TRACE(c.axis);
        Sampler* s = sampler(CameraControl(TargetEnum::Distance, c.code, c.step));
        eng.input().setAxis(c.axis, c.reading);
        eng.runFrame();
        EXPECT_NEAR(s->last, c.expected, 1e-6f);
        eng.input().setAxis(c.axis, 0.f);
        eng.runFrame();
        // The old sampler goes before the next case starts, so one sampler at a time is reading
        // input.
        eng.destroy(s->object());
        eng.runFrame();
    }
}

TEST_F(CameraControlTest, HeldKeySumsItsStepPerSecondAtAnyFrameRate) {
    for (float fps : {30.f, 60.f, 144.f}) {
        SCOPED_TRACE(fps);
        Engine local;
        local.setFrameTime(1.f / fps);
        auto* s = local.createObject("Sampler")->addComponent<Sampler>();
        s->control = CameraControl(TargetEnum::PanX, key::Left, -1.f);
        local.input().setKey(key::Left, true);
        local.runFrame();  // the key is down from this frame on
        // Dropping what the first frame added leaves a sum over exactly one second: at 30 fps, 30
        // frames of -1/30 make -1.
        s->sum = 0.f;
        for (int i = 0; i < static_cast<int>(fps); ++i) local.runFrame();
        EXPECT_NEAR(s->sum, -1.f, 1e-4f);
        EXPECT_TRUE(s->control.IsPressed());
    }
}

TEST_F(CameraControlTest, MovingAxisWinsOverTheHeldKey) {
    eng.setFrameTime(0.02f);
    Sampler* s = sampler(CameraControl(TargetEnum::Height, 'e', MouseCodeEnum::X, 1.f));
    eng.input().setKey('e', true);
    eng.runFrame();
    EXPECT_NEAR(s->last, 0.02f, 1e-7f) << "axis at rest: the key's amount";
    eng.input().setAxis("Mouse X", 0.5f);
    eng.runFrame();
    // 0.5 * 1 * 0.02 * 100 = 1. Had the key's 0.02 been added as well, the result would be 1.02,
    // far outside the tolerance.
    EXPECT_NEAR(s->last, 1.f, 1e-6f) << "axis moving: only the axis amount";
}

}  // namespace
