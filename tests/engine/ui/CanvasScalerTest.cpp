/*
 * Checks how a screen size becomes a scale factor and what that factor does to layout. The first
 * test calls scaleFactor() on bare scalers, the second reads the rectangles of a scaled canvas and
 * its child, and the third asks the static openCanvasFactor(), which finds the live canvases by
 * itself. The expected numbers rest on the default reference resolution of 1280 x 720.
 */
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace {

using engine::CanvasScaler;
using engine::Vec2;
using Mode = CanvasScaler::ScreenMatchMode;

TEST(CanvasScaler, FactorsFollowTheModeAndDegenerateScreensStayAtOne) {
    struct Case {
        Mode mode;
        float match;
        Vec2 screen;
        float factor;
    };
    // Each factor comes from the ratios width / 1280 and height / 720. At 2560 x 360 they are 2
    // and 0.5: a match of 0 takes the first, 1 the second, and 0.5 their geometric mean of 1,
    // where a plain average would give 1.25.
    const Case cases[] = {
        {Mode::Shrink, 0.f, {1280.f, 720.f}, 1.f},
        {Mode::Shrink, 0.f, {800.f, 450.f}, 0.625f},
        {Mode::Shrink, 0.f, {1920.f, 1080.f}, 1.5f},
        // A tall screen: the width decides when shrinking, the height when expanding.
        {Mode::Shrink, 0.f, {640.f, 720.f}, 0.5f},
        {Mode::Expand, 0.f, {640.f, 720.f}, 1.f},
        {Mode::MatchWidthOrHeight, 0.f, {2560.f, 360.f}, 2.f},
        {Mode::MatchWidthOrHeight, 1.f, {2560.f, 360.f}, 0.5f},
        {Mode::MatchWidthOrHeight, 0.5f, {2560.f, 360.f}, 1.f},
        {Mode::Shrink, 0.f, {0.f, 720.f}, 1.f},
        {Mode::Expand, 0.f, {-5.f, -5.f}, 1.f},
    };
    for (const Case& c : cases) {
        CanvasScaler s;
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.scaleFactor(c.screen), c.factor, 1e-5f)
            << "screen " << c.screen.x << "x" << c.screen.y << " mode " << static_cast<int>(c.mode);
    }
    // A reference width of zero would mean a division by zero, so the factor stays at 1.
    CanvasScaler zero;
    zero.referenceResolution = {0.f, 720.f};
    EXPECT_EQ(zero.scaleFactor({800.f, 450.f}), 1.f);
}

TEST(CanvasScaler, AScaledCanvasMeasuresTheScreenInLayoutUnitsAndPlacesElementsOnScreen) {
    engine::Engine eng;
    engine::SceneObject* root = eng.createObject("Canvas");
    auto* canvas = root->addComponent<engine::Canvas>();
    auto* scaler = root->addComponent<CanvasScaler>();
    // Half the reference on both axes, so the factor is 0.5 and one layout unit covers half a
    // pixel.
    canvas->screenSize = {640.f, 360.f};
    // 100 x 50 units, 20 units in from the top-right corner.
    engine::SceneObject* o = root->createChild("Corner");
    auto* rect = o->addComponent<engine::UiRect>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {1.f, 1.f};
    rect->anchoredPosition = {-20.f, -20.f};
    rect->sizeDelta = {100.f, 50.f};

    EXPECT_EQ(root->getComponent<engine::UiRect>()->size(), Vec2(1280.f, 720.f));
    // The 20 unit inset is 10 pixels on screen: 640 - 10 = 630 and 360 - 10 = 350.
    EXPECT_NEAR(rect->worldPosition().x, 630.f, 1e-3f);
    EXPECT_NEAR(rect->worldPosition().y, 350.f, 1e-3f);
    EXPECT_NEAR(rect->screenCenter().x, 630.f - 25.f, 1e-3f);
    // At half size the element spans x 580 to 630 and y 325 to 350.
    EXPECT_TRUE(rect->containsScreenPoint({585.f, 340.f}));
    EXPECT_FALSE(rect->containsScreenPoint({570.f, 340.f})) << "inside only at full size";
    // Switched off, the canvas is the screen again.
    scaler->setEnabled(false);
    EXPECT_EQ(root->getComponent<engine::UiRect>()->size(), Vec2(640.f, 360.f));
    // At full size the inset is 20 pixels and the element spans x 520 to 620 and y 290 to 340, so
    // this point is now inside.
    EXPECT_TRUE(rect->containsScreenPoint({570.f, 320.f}));
}

TEST(CanvasScaler, TheOpenCanvasFactorIsTheTopmostScaledCanvasRootsOrOne) {
    engine::Engine eng;
    EXPECT_EQ(CanvasScaler::openCanvasFactor({800.f, 450.f}), 1.f) << "no canvas";
    engine::SceneObject* plain = eng.createObject("Plain");
    plain->addComponent<engine::Canvas>();
    EXPECT_EQ(CanvasScaler::openCanvasFactor({800.f, 450.f}), 1.f) << "no scaler";
    engine::SceneObject* shrink = eng.createObject("Shrink");
    shrink->addComponent<engine::Canvas>();
    shrink->addComponent<CanvasScaler>();
    engine::SceneObject* expand = eng.createObject("Expand");
    expand->addComponent<engine::Canvas>();
    expand->addComponent<CanvasScaler>()->screenMatchMode = Mode::Expand;
    // A tall screen tells the two apart: shrinking follows the width, expanding the height.
    const Vec2 tall{640.f, 720.f};
    // This 1 is Expand's 720 / 720; Shrink would give 640 / 1280 = 0.5.
    EXPECT_EQ(CanvasScaler::openCanvasFactor(tall), 1.f) << "the later root draws on top";
    expand->setActive(false);
    EXPECT_EQ(CanvasScaler::openCanvasFactor(tall), 0.5f) << "an inactive root draws nothing";
    shrink->getComponent<CanvasScaler>()->setEnabled(false);
    EXPECT_EQ(CanvasScaler::openCanvasFactor(tall), 1.f) << "a disabled scaler scales nothing";
}

}  // namespace
