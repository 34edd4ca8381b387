/*
 * Checks the radar by placing objects in the world, running a frame and reading where the UI
 * rectangles end up. The player's position becomes the arrow's place on the map, the camera's
 * heading turns the map, the map slides so that the arrow stays put in the window, and target
 * icons are then placed in the window and held at its edge when too far out. Most tests call the
 * fixture's build() first, since its object pointers are null until then. Objects belong to the
 * engine, and the pointers to them do not own anything.
 */
#include "game/minimap/MiniMapGTA.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Turning and converting between rectangles leaves small rounding errors. The same margin serves
// for UI units and for degrees.
constexpr float kEps = 1e-3f;

// The text names the table row or step in a failure message, as several checks share one test.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// With both anchors on the same point the rectangle does not stretch with its parent, so sizeDelta
// is its plain size and anchoredPosition its offset from that point.
engine::UiRect* uiChild(engine::SceneObject* parent, const std::string& name, Vec2 anchor,
                        Vec2 size, Vec2 position) {
    auto* r = parent->createChild(name)->addComponent<engine::UiRect>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return r;
}

// The image shares an object with its rectangle, which is what lets rectOf() get from one to the
// other.
engine::Image* icon(engine::SceneObject* parent, const std::string& name) {
    engine::UiRect* r = uiChild(parent, name, {0.5f, 0.5f}, {10, 10}, {});
    return r->object()->addComponent<engine::Image>();
}

/// An 800 x 600 overlay with the window anchored to the bottom-left corner and centred on
/// screen (100, 100) (or (100, 50) when rectangular, 200 x 100). The map (1000 x 1000) lies in
/// a mask of the window's placement; the world spans 2000 along X and 1000 along Z, so a world
/// point (x, z) is the map point (x / 2, z).
class MiniMapGTATest : public ::testing::Test {
protected:
    engine::Engine eng;
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* car = nullptr;
    engine::SceneObject* target = nullptr;
    engine::UiRect* window = nullptr;
    engine::UiRect* mask = nullptr;
    engine::UiRect* map = nullptr;
    engine::Image* arrow = nullptr;
    engine::Image* targetIcon = nullptr;
    MiniMapGTA* radar = nullptr;

    // Must run before the first frame, because the radar starts in that frame and needs its fields
    // set by then. The car and target begin at the world origin, which is the map's centre.
    void build(bool circular = true, bool invertX = false) {
        camera = eng.createObject("Camera");
        camera->setTag("MainCamera");
        camera->addComponent<engine::Camera>();
        car = eng.createObject("Car");
        target = eng.createObject("Destination");

        engine::SceneObject* canvas = eng.createObject("Canvas");
        canvas->addComponent<engine::Canvas>()->screenSize = {800, 600};
        Vec2 size = circular ? Vec2(200, 200) : Vec2(200, 100);
        // Half the size as an offset from the bottom-left anchor puts the window's corner in the
        // screen's corner: 200 x 200 is centred on (100, 100), 200 x 100 on (100, 50).
        window = uiChild(canvas, "Window", {0, 0}, size, size * 0.5f);
        window->object()->addComponent<engine::Mask>();
        mask = uiChild(canvas, "Mask", {0, 0}, size, size * 0.5f);
        // The masks begin the opposite way round from how the radar leaves them, so the swap test
        // sees both change.
        mask->object()->addComponent<engine::Mask>()->setEnabled(false);
        map = uiChild(mask->object(), "Map", {0.5f, 0.5f}, {1000, 1000}, {});
        arrow = icon(map->object(), "Arrow");
        engine::Image* dummy = icon(map->object(), "Dummy");
        // This icon hangs under the window and not the map, so its anchoredPosition can be read
        // directly as an offset from the window's centre.
        targetIcon = icon(window->object(), "TargetIcon");

        radar = map->object()->addComponent<MiniMapGTA>();
        radar->playerIcon = arrow;
        radar->dummyIcon = dummy;
        radar->player = car;
        radar->viewArea = window;
        radar->maskRect = mask;
        radar->targets = {{target, targetIcon}};
        // The two axes scale differently, so a mix-up of X and Z shows up in the expected numbers.
        radar->terrainScale = {2000, 1000};
        radar->cirularView = circular;
        radar->invertX_Axis = invertX;
    }

    engine::UiRect* rectOf(engine::Image* image) { return image->getComponent<engine::UiRect>(); }
    Vec2 iconAt() { return rectOf(targetIcon)->anchoredPosition; }
    /// Where the arrow shows, in the window's pivot-relative coordinates.
    Vec2 arrowInWindow() {
        Vec3 s = rectOf(arrow)->worldPosition();
        // On an overlay canvas the world position is already in screen pixels. The conversion
        // gives no value when the window is degenerate, so this must not be called while its scale
        // is zero.
        return *window->screenToLocal({s.x, s.y});
    }
};

TEST_F(MiniMapGTATest, StartSwapsTheMasks) {
    build();
    eng.runFrame();
    EXPECT_FALSE(window->getComponent<engine::Mask>()->enabled());
    EXPECT_TRUE(mask->getComponent<engine::Mask>()->enabled());
}

TEST_F(MiniMapGTATest, TargetsPinnedToACircularWindow) {
    struct Case {
        std::string name;
        Vec3 target;
        Vec2 icon;
    };
    build(true);
    // The radius is 100. (120, 80) in the world is (60, 80) on the map, exactly 100 from the
    // centre, and stays. (600, -300) becomes (300, -300), about 424 away, and is shortened to 100
    // along the same line, giving 70.71 on both axes.
    for (const Case& c : std::vector<Case>{
             {"inside", {60, 0, 30}, {30, 30}},
             {"exactly on the circle", {120, 0, 80}, {60, 80}},
             {"outside, along its direction", {600, 0, -300}, {70.7107f, -70.7107f}},
         }) {
        target->setPosition(c.target);
        eng.runFrame();
        expectNear(iconAt(), c.icon, c.name);
    }
}

TEST_F(MiniMapGTATest, TargetsPinnedToARectangularWindow) {
    struct Case {
        std::string name;
        Vec3 target;
        Vec2 icon;
    };
    build(false);
    // The half sizes are 100 and 50 and each axis is limited on its own. (400, 20) in the world is
    // (200, 20) on the map, so x drops to 100 and y stays 20; the corner case (-200, -200) becomes
    // (-100, -50).
    for (const Case& c : std::vector<Case>{
             {"inside", {100, 0, 10}, {50, 10}},
             {"beyond the right edge keeps its y", {400, 0, 20}, {100, 20}},
             {"beyond a corner", {-400, 0, -200}, {-100, -50}},
         }) {
        target->setPosition(c.target);
        eng.runFrame();
        expectNear(iconAt(), c.icon, c.name);
    }
}

TEST_F(MiniMapGTATest, CameraHeadingTurnsTheMapAndTheTargets) {
    build();
    camera->setEulerAngles({0, 90, 0});
    target->setPosition({60, 0, 30});
    eng.runFrame();
    EXPECT_NEAR(map->localEulerAngles().z, 90.f, kEps);
    // The map point is (30, 30); a quarter turn counter-clockwise sends (x, y) to (-y, x).
    expectNear(iconAt(), {-30, 30}, "map point turned a quarter counter-clockwise");
    // The w part is the same for a turn of 90 and of -90 degrees, so the next check settles the
    // direction.
    EXPECT_NEAR(rectOf(targetIcon)->worldRotation().w, map->worldRotation().w, kEps);
    EXPECT_NEAR(rectOf(targetIcon)->object()->eulerAngles().z, 90.f, kEps);
}

TEST_F(MiniMapGTATest, MapSlidesToHoldTheArrowStill) {
    build();
    camera->setEulerAngles({0, 90, 0});
    car->setPosition({100, 0, 0});
    // This is (50, 60) on the map, and less the car's (50, 0) it leaves (0, 60), which the turn
    // makes (-60, 0).
    target->setPosition({100, 0, 60});
    eng.runFrame();
    expectNear(rectOf(arrow)->anchoredPosition, {50, 0}, "arrow at the car's map point");
    // Turned, the arrow first lands at (0, 50) in the window; the slide takes that back.
    expectNear(map->anchoredPosition, {0, -50}, "map slid");
    expectNear(arrowInWindow(), {0, 0}, "arrow at the window centre");
    // The target is measured against this frame's map: 60 ahead of the car, turned.
    expectNear(iconAt(), {-60, 0}, "target");

    // Guards against a slide that builds up: adding the same 50 again each frame would carry the
    // map away.
    eng.runFrames(3);
    expectNear(map->anchoredPosition, {0, -50}, "a still car leaves the map still");
}

TEST_F(MiniMapGTATest, ArrowFollowsThePlayerNotTheCamera) {
    build();
    car->setPosition({0, 37, 0});
    car->setEulerAngles({0, 30, 0});
    eng.runFrame();
    expectNear(rectOf(arrow)->anchoredPosition, {0, 0}, "height ignored");
    // A heading of 30 degrees clockwise seen from above is -30 about the UI's z axis, which reads
    // back as 330. The camera has not turned, so the map stays at 0.
    EXPECT_NEAR(rectOf(arrow)->localEulerAngles().z, 330.f, kEps);
    EXPECT_NEAR(map->localEulerAngles().z, 0.f, kEps);
}

TEST_F(MiniMapGTATest, InvertedXOnlyFlipsTheWindowOffset) {
    build(true, true);
    target->setPosition({60, 0, 30});
    eng.runFrame();
    // Half the width is 100, and adding it where it is normally subtracted moves the result by
    // twice that, hence 200.
    expectNear(map->anchoredPosition, {200, 0}, "half the width added instead of taken");
    expectNear(rectOf(arrow)->anchoredPosition, {0, 0}, "map point unchanged");
    expectNear(arrowInWindow(), {200, 0}, "arrow held at the window's right side");
}

TEST_F(MiniMapGTATest, SkippedStepsLeaveIconsWhereTheyWere) {
    build();
    target->setPosition({60, 0, 30});
    eng.runFrame();
    // The icon has to be away from the centre, or the later checks that it stays put would prove
    // nothing.
    ASSERT_NE(iconAt(), Vec2(0, 0));

    // A destroyed target keeps its icon's last placement.
    eng.destroy(target);
    eng.runFrame();
    expectNear(iconAt(), {30, 30}, "destroyed target");

    // An emptied list leaves only the player step.
    radar->targets.clear();
    // The car's map point moves to (50, 0), so the arrow is back at the centre only if the map
    // slides by -50.
    car->setPosition({100, 0, 0});
    eng.runFrame();
    expectNear(arrowInWindow(), {0, 0}, "player step still runs");

    // A window that cannot convert screen points stops the slide.
    Vec2 slid = map->anchoredPosition;
    // A zero scale cannot be inverted, so screen points have no place in the window. The car's
    // move to x = 300 would otherwise slide the map to -150.
    window->object()->setLocalScale({0, 1, 1});
    car->setPosition({300, 0, 0});
    eng.runFrame();
    expectNear(map->anchoredPosition, slid, "degenerate window");

    // Without a player the whole update is skipped.
    eng.destroy(car);
    eng.runFrame();
    window->object()->setLocalScale({1, 1, 1});
    eng.runFrames(2);
    expectNear(map->anchoredPosition, slid, "player gone");
}

TEST_F(MiniMapGTATest, NoMainCameraSkipsEveryFrame) {
    camera = nullptr;
    engine::SceneObject* canvas = eng.createObject("Canvas");
    canvas->addComponent<engine::Canvas>();
    map = uiChild(canvas, "Map", {0.5f, 0.5f}, {1000, 1000}, {});
    arrow = icon(map->object(), "Arrow");
    radar = map->object()->addComponent<MiniMapGTA>();
    radar->playerIcon = arrow;
    radar->player = eng.createObject("Car");
    // Far from the centre, so the arrow would visibly move if the update ran. The fixture's
    // build() is not used because it would add a main camera.
    radar->player->setPosition({500, 0, 500});
    eng.runFrames(2);
    expectNear(rectOf(arrow)->anchoredPosition, {0, 0}, "arrow untouched");
}

TEST(MiniMapGTASceneTest, FindsTheMainCameraOfItsOwnScene) {
    engine::Engine eng;
    // The camera is created by a scene builder and not put straight into the engine, so the radar
    // has to find it in the scene that was opened.
    eng.scenes().setBuild(
        {{"Level", [](engine::Scene& s) {
              auto* cam = s.createObject("Camera");
              cam->setTag("MainCamera");
              cam->addComponent<engine::Camera>();
              auto* canvas = s.createObject("Canvas");
              canvas->addComponent<engine::Canvas>();
              engine::UiRect* map = uiChild(canvas, "Map", {0.5f, 0.5f}, {1000, 1000}, {});
              auto* radar = map->object()->addComponent<MiniMapGTA>();
              radar->playerIcon = icon(map->object(), "Arrow");
              radar->player = s.createObject("Car");
              // The terrain scale keeps its initial value here, under which world (100, 100) is
              // expected at (100, 100) on the map. No window or mask is set, and the arrow must be
              // placed all the same.
              radar->player->setPosition({100, 0, 100});
          }}});
    eng.scenes().openNow("Level");
    eng.runFrame();
    auto* arrow = eng.findObject("Arrow")->getComponent<engine::UiRect>();
    expectNear(arrow->anchoredPosition, {100, 100}, "radar ran");
}

}  // namespace
