/*
 * Checks rectangle layout, screen to local conversion and mask clipping against numbers worked out
 * by hand. The fixture makes a canvas of 800 x 600 with the screen's lower-left corner as origin,
 * and rect() and panel() hang elements below it. Tests turn or scale elements after creating them
 * and read the results without running a frame, so the layout has to be brought up to date when it
 * is queried.
 */
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Turns go through floating-point trigonometry, so exact comparison would fail on rounding.
constexpr float kEps = 1e-3f;

class UiRectTest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::UiRect* canvas = nullptr;

    void SetUp() override {
        engine::SceneObject* o = eng.createObject("Canvas");
        o->addComponent<engine::Canvas>()->screenSize = {800.f, 600.f};
        // Adding the Canvas also gives the object its UiRect, which is why it is fetched here and
        // not added.
        canvas = o->getComponent<engine::UiRect>();
    }

    // The size argument is a sizeDelta, added to the span between the anchors. It is the element's
    // real size only on an axis where both anchors coincide.
    static engine::UiRect* rect(engine::UiRect* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                                Vec2 size, Vec2 position) {
        auto* r = parent->object()->createChild("r")->addComponent<engine::UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->sizeDelta = size;
        r->anchoredPosition = position;
        return r;
    }

    /// Bottom-left anchored 200 x 100 panel with its pivot at its corner, at screen (50, 50).
    engine::UiRect* panel() { return rect(canvas, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {50, 50}); }
};

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

TEST_F(UiRectTest, CanvasCoversTheScreen) {
    expectNear(canvas->size(), {800, 600}, "size");
    expectNear(Vec2(canvas->worldPosition()), {400, 300}, "pivot at the screen centre");
}

TEST_F(UiRectTest, LayoutsComputedByHand) {
    struct Case {
        std::string name;
        std::function<engine::UiRect*()> build;
        Vec2 worldPosition;
        Vec2 size;
    };
    // Size is the anchor span plus sizeDelta, and the pivot sits at its fraction of that span plus
    // anchoredPosition. In the first case the size is 800 - 20 = 780 by 600 - 40 = 560, and the
    // pivot is at 400 + 10 = 410 and 300 + 0 = 300.
    std::vector<Case> cases = {
        {"stretched over the canvas with a margin",
         [&] {
             return rect(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {10, 0});
         },
         {410, 300},
         {780, 560}},
        {"top-right corner, pivot at its own corner",
         [&] {
             return rect(canvas, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10});
         },
         {790, 590},
         {100, 50}},
        {"stretched horizontally only, pivot low",
         [&] {
             return rect(canvas, {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 30}, {0, 5});
         },
         {400, 305},
         {800, 30}},
        {"nested in a corner panel",
         [&] {
             // The panel's middle is at (150, 100) on screen, and the offset (10, 20) moves the
             // pivot to (160, 120).
             return rect(panel(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {10, 20});
         },
         {160, 120},
         {10, 10}},
        {"nested, stretched across the panel's width",
         [&] {
             // The width is the panel's 200 - 40 = 160. The pivot hangs from the middle of the top
             // edge, (50 + 100, 50 + 100).
             return rect(panel(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, 20}, {0, 0});
         },
         {150, 150},
         {160, 20}},
        {"parent turned a quarter counter-clockwise and doubled",
         [&] {
             // The child's pivot is (110, 70) from the panel's corner. Turned it is (-70, 110),
             // doubled (-140, 220), and from (50, 50) that gives (-90, 270). Its size stays 10 x
             // 10 because size() is in local units and ignores the parent's scale.
             engine::UiRect* p = panel();
             p->setLocalEulerAngles({0, 0, 90});
             p->object()->setLocalScale({2, 2, 1});
             return rect(p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {10, 20});
         },
         // (50, 50) + 2 * rot90(110, 70)
         {-90, 270},
         {10, 10}},
    };
    for (const Case& c : cases) {
        engine::UiRect* r = c.build();
        expectNear(Vec2(r->worldPosition()), c.worldPosition, c.name);
        expectNear(r->size(), c.size, c.name);
        // The object's own transform agrees with the layout once it was evaluated.
        expectNear(Vec2(r->object()->position()), c.worldPosition, c.name + " (object)");
    }
}

TEST_F(UiRectTest, ScreenPointsConvertRelativeToThePivot) {
    engine::UiRect* p = panel();
    engine::UiRect* child = rect(p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {10, 20});
    p->setLocalEulerAngles({0, 0, 90});
    p->object()->setLocalScale({2, 2, 1});
    // The child sits at (-90, 270) with its x axis pointing up the screen, two pixels a unit.
    auto local = child->screenToLocal({-90, 280});
    ASSERT_TRUE(local);
    expectNear(*local, {5, 0}, "turned and scaled");
    local = child->screenToLocal({-100, 270});
    ASSERT_TRUE(local);
    expectNear(*local, {0, 5}, "along the turned y axis");

    // Turned about the vertical axis the element is foreshortened on screen.
    engine::UiRect* tilted = rect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {});
    tilted->setLocalEulerAngles({0, 60, 0});
    // The pivot is at (400, 300). A turn of 60 degrees halves the width on screen, so 30 pixels to
    // the right are 60 units. That is beyond the half width of 50: conversion does not stop at the
    // element's edge.
    local = tilted->screenToLocal({430, 310});
    ASSERT_TRUE(local);
    expectNear(*local, {60, 10}, "foreshortened");
}

TEST_F(UiRectTest, ScreenCentreFollowsPivotTurnAndScale) {
    engine::UiRect* p = panel();
    expectNear(p->screenCenter(), {150, 100}, "pivot at the corner");
    // Turned a quarter about its corner and doubled: the middle swings up and to the left.
    p->setLocalEulerAngles({0, 0, 90});
    p->object()->setLocalScale({2, 2, 1});
    // The middle is (100, 50) from the corner. Turned and doubled this is (-100, 200), added to
    // (50, 50).
    expectNear(p->screenCenter(), {-50, 250}, "turned and scaled");
}

TEST_F(UiRectTest, DegenerateRectanglesDoNotConvert) {
    struct Case {
        std::string name;
        Vec3 euler;
        Vec3 scale;
    };
    // Each case flattens the element to a line on screen, so a screen point has no single local
    // point and the result is empty.
    for (const Case& c : std::vector<Case>{{"zero width", {0, 0, 0}, {0, 1, 1}},
                                           {"zero height", {0, 0, 30}, {1, 0, 1}},
                                           {"edge-on about x", {90, 0, 0}, {1, 1, 1}},
                                           {"edge-on about y", {0, 90, 0}, {1, 1, 1}}}) {
        engine::UiRect* r = panel();
        r->setLocalEulerAngles(c.euler);
        r->object()->setLocalScale(c.scale);
        // The point lies inside the untransformed panel, so only the flattening can make these
        // checks false.
        EXPECT_FALSE(r->screenToLocal({100, 100})) << c.name;
        EXPECT_FALSE(r->containsScreenPoint({100, 100})) << c.name;
    }
    // A zero-sized but upright element still has a plane to convert onto.
    engine::UiRect* point = rect(canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Relative to the pivot at (10, 10), the point is (5, 2).
    auto local = point->screenToLocal({15, 12});
    ASSERT_TRUE(local);
    expectNear(*local, {5, 2}, "zero size");
}

TEST_F(UiRectTest, MaskClipsDescendantsOnlyWhileOn) {
    engine::UiRect* window = panel();  // covers screen (50..250, 50..150)
    auto* mask = window->object()->addComponent<engine::Mask>();
    // The map is far larger than the window, so only the mask can hide the icon at the tested
    // points.
    engine::UiRect* map = rect(window, {0, 0}, {0, 0}, {0, 0}, {1000, 1000}, {});
    engine::UiRect* icon = rect(map, {0, 0}, {0, 0}, {0.5f, 0.5f}, {8, 8}, {});
    // visibleAt() asks about clipping alone: the icon covers just 8 x 8 around (50, 50), yet it
    // counts as visible here.
    EXPECT_TRUE(icon->visibleAt({100, 100}));
    // This is the window's top-right corner: the mask's edges count as inside.
    EXPECT_TRUE(icon->visibleAt({250, 150}));
    EXPECT_FALSE(icon->visibleAt({300, 100}));
    EXPECT_TRUE(window->visibleAt({300, 100}));  // a mask clips what lies below it
    mask->setEnabled(false);
    EXPECT_TRUE(icon->visibleAt({300, 100}));
}

}  // namespace
