/*
 * Checks what changes when an opening sequence ends: the camera in use, the panel on screen, the
 * animPlaying flag and, in the valet variant, the vehicles. The fixture wires one AnimationControl
 * to two cameras, two panels and three scene objects, then runs a frame so every test begins in
 * the opening state. The tests then call the finishing methods directly and read the results from
 * the objects. animPlaying is static, so set-up and tear-down both write it.
 */
#include "game/mission/AnimationControl.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/mission/GameMenuManager.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/SceneUi.h"

namespace {

class AnimationControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set to true first, so that a false value at the end of a test can only come from the
        // method under test.
        GamePlayControl::animPlaying = true;
        camera1 = eng.createObject("OpeningCamera");
        camera2 = eng.createObject("PlayCamera");
        engine::SceneObject* canvas = eng.createObject("Canvas");
        manager = canvas->addComponent<GameMenuManager>();
        opening = SceneUi::Panel(canvas, "AnimationPanel");
        gameplay = SceneUi::Panel(canvas, "GameplayPanel");
        manager->defaultMenu = opening;
        control = eng.createObject("AnimationControl")->addComponent<AnimationControl>();
        control->Camera1 = camera1;
        control->Camera2 = camera2;
        control->GamePlayControl = gameplay;
        control->gameMenuManager = canvas;
        traffic = eng.createObject("TrafficCar");
        original = eng.createObject("OriginalCar");
        // Starts hidden while the traffic car is shown, so the valet swap has to change both
        // objects to pass.
        original->setActive(false);
        valet = eng.createObject("Valet");
        control->trafficCar = traffic;
        control->OriginalCar = original;
        control->valetObject = valet;
        eng.runFrame();
    }
    void TearDown() override { GamePlayControl::animPlaying = false; }

    engine::Engine eng;
    engine::SceneObject *camera1 = nullptr, *camera2 = nullptr;
    engine::SceneObject *traffic = nullptr, *original = nullptr, *valet = nullptr;
    GameMenuManager* manager = nullptr;
    Menu *opening = nullptr, *gameplay = nullptr;
    AnimationControl* control = nullptr;
};

// Reads the animator's "On" flag, not the active state, because an animated panel can be hidden
// while its object stays active.
bool Shown(const Menu* m) {
    return m->getComponent<engine::Animator>()->getBool("On");
}

}  // namespace

TEST_F(AnimationControlTest, OpeningCameraFirstThenPlayCameraAndPanelTwice) {
    EXPECT_TRUE(camera1->activeSelf());
    EXPECT_FALSE(camera2->activeSelf());
    EXPECT_TRUE(Shown(opening));
    // The second round repeats the call on an already finished opening: the cameras and the panel
    // must stay as the first call left them, not toggle back.
    for (int i = 0; i < 2; ++i) {
        control->FinishAnimation();
        EXPECT_FALSE(camera1->activeSelf());
        EXPECT_TRUE(camera2->activeSelf());
        EXPECT_TRUE(Shown(gameplay));
        EXPECT_FALSE(Shown(opening));
        EXPECT_EQ(manager->current(), gameplay);
    }
    EXPECT_FALSE(GamePlayControl::animPlaying);
    EXPECT_TRUE(traffic->activeSelf());  // only the valet variant swaps vehicles
}

TEST_F(AnimationControlTest, ValetOpeningSwapsTheVehicles) {
    control->valetMissionFunction();
    EXPECT_FALSE(traffic->activeSelf());
    EXPECT_TRUE(original->activeSelf());
    EXPECT_FALSE(valet->activeSelf());
    EXPECT_TRUE(camera2->activeSelf());
    EXPECT_FALSE(camera1->activeSelf());
    EXPECT_EQ(manager->current(), gameplay);
    EXPECT_FALSE(GamePlayControl::animPlaying);
}
