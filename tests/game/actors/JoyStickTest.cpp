/*
 * Feeds pointer events straight into an on-screen stick and checks the shared input vector and the
 * knob's offset. The fixture lays out canvas, background and knob and runs a frame before events
 * arrive. The vector is static, so it is cleared before and after each test.
 */
#include "game/actors/JoyStick.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace {

class JoyStickTest : public ::testing::Test {
protected:
    void SetUp() override {
        JoyStick::inputVector = {0.f, 0.f};
        engine::SceneObject* canvas = eng.createObject("Canvas");
        canvas->addComponent<engine::UiRect>();
        canvas->addComponent<engine::Canvas>();
        engine::SceneObject* bg = canvas->createChild("JoyStick");
        bgRect = bg->addComponent<engine::UiRect>();
        bgRect->anchorMin = bgRect->anchorMax = {0.f, 0.f};
        bgRect->pivot = {0.f, 0.f};
        // With anchors and pivot at the lower left, the background spans 100 to 300 across and 50
        // to 250 up, so its centre is (200, 150).
        bgRect->anchoredPosition = {100.f, 50.f};
        bgRect->sizeDelta = {200.f, 200.f};
        bg->addComponent<engine::Image>();
        engine::SceneObject* knob = bg->createChild("Knob");
        knobRect = knob->addComponent<engine::UiRect>();
        knob->addComponent<engine::Image>();
        stick = bg->addComponent<JoyStick>();
        eng.runFrame();
    }
    void TearDown() override { JoyStick::inputVector = {0.f, 0.f}; }
    static engine::PointerEvent At(float x, float y) {
        engine::PointerEvent e;
        e.position = {x, y};
        return e;
    }

    engine::Engine eng;
    engine::UiRect* bgRect = nullptr;
    engine::UiRect* knobRect = nullptr;
    JoyStick* stick = nullptr;
};

}  // namespace

TEST_F(JoyStickTest, DeflectionFromTheBackgroundCentreCappedAtLengthOne) {
    struct Case {
        engine::Vec2 screen;
        engine::Vec2 input;
    };
    // Deflection is the offset from the centre divided by half the size, 100. The point (250, 150)
    // gives 0.5. The point (300, 250) gives (1, 1), whose length of 1.41 is scaled back to 1, or
    // 0.707 on each axis.
    for (const Case& c :
         {Case{{200.f, 150.f}, {0.f, 0.f}}, Case{{250.f, 150.f}, {0.5f, 0.f}},
          Case{{200.f, 100.f}, {0.f, -0.5f}}, Case{{300.f, 250.f}, {0.70710677f, 0.70710677f}},
          Case{{600.f, 150.f}, {1.f, 0.f}}}) {
        stick->onPointerDrag(At(c.screen.x, c.screen.y));
        EXPECT_NEAR(JoyStick::inputVector.x, c.input.x, 1e-5f) << c.screen.x << "," << c.screen.y;
        EXPECT_NEAR(JoyStick::inputVector.y, c.input.y, 1e-5f) << c.screen.x << "," << c.screen.y;
        EXPECT_LE(glm::length(JoyStick::inputVector), 1.f + 1e-6f);
        // The knob moves by the input times 200 / 2.5, so full deflection shifts it 80 and half
        // shifts it 40.
        EXPECT_NEAR(knobRect->anchoredPosition.x, c.input.x * 200.f / 2.5f, 1e-3f);
    }
}

TEST_F(JoyStickTest, DownActsLikeADragAndUpCentres) {
    stick->onPointerDown(At(300.f, 150.f));
    EXPECT_FLOAT_EQ(JoyStick::inputVector.x, 1.f);
    EXPECT_FLOAT_EQ(knobRect->anchoredPosition.x, 80.f);
    // The release happens at the rim, yet both values return to zero: the position of an up event
    // does not count.
    stick->onPointerUp(At(300.f, 150.f));
    EXPECT_EQ(JoyStick::inputVector, engine::Vec2(0.f));
    EXPECT_EQ(knobRect->anchoredPosition, engine::Vec2(0.f));
}

TEST_F(JoyStickTest, AFailedConversionChangesNothing) {
    // Leaves a known deflection of 0.5 behind; had the second drag been converted, both axes would
    // have changed.
    stick->onPointerDrag(At(250.f, 150.f));
    bgRect->object()->setLocalScale({0.f, 0.f, 1.f});  // degenerate: no local point
    stick->onPointerDrag(At(300.f, 250.f));
    EXPECT_NEAR(JoyStick::inputVector.x, 0.5f, 1e-5f);
    EXPECT_NEAR(JoyStick::inputVector.y, 0.f, 1e-5f);
}
