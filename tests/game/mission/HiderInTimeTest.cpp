/*
 * Runs one armed guard through real frames to show the two controls over whether the weapon is
 * drawn: the animator state, applied by WeaponVisibility, and a delayed hide that switches
 * WeaponVisibility itself off. The test changes the state or the hider, runs frames, then reads
 * the enabled flags.
 */
#include "game/mission/HiderInTime.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "platform/character/WeaponVisibility.h"

namespace {

struct Guard {
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* weapon = nullptr;
    platform::WeaponVisibility* visibility = nullptr;
    HiderInTime* hider = nullptr;
};

Guard MakeGuard(engine::Engine& eng) {
    Guard g;
    engine::SceneObject* body = eng.createObject("Guard");
    g.animator = body->addComponent<engine::Animator>();
    g.animator->addState("Aim");
    g.animator->addState("Idle");
    engine::SceneObject* gun = body->createChild("Weapon");
    g.weapon = gun->addComponent<engine::MeshRenderer>();
    g.visibility = gun->addComponent<platform::WeaponVisibility>();
    g.visibility->shownInStates = {"Aim"};
    g.hider = gun->addComponent<HiderInTime>();
    return g;
}

}  // namespace

TEST(HiderInTimeTest, TheTagsShowTheWeaponUntilTheDelayedHide) {
    engine::LogCapture log;
    engine::Engine eng;
    Guard g = MakeGuard(eng);
    eng.runFrame();
    EXPECT_TRUE(g.weapon->enabled());
    g.animator->play("Idle");
    eng.runFrame();
    EXPECT_FALSE(g.weapon->enabled());
    g.animator->play("Aim");
    eng.runFrame();
    EXPECT_TRUE(g.weapon->enabled());

    // The guard stays in Aim from here on, so only the hide can take the weapon away. The two
    // waits add up to 2.05 s, just past the 2 s delay, and the early restore in between must not
    // cancel it.
    g.hider->hide(2.f);
    EXPECT_TRUE(log.contains("hide"));
    eng.runSeconds(1.0);
    g.hider->restore();  // before the delay: nothing visible changes
    EXPECT_TRUE(g.weapon->enabled());
    EXPECT_TRUE(g.visibility->enabled());
    eng.runSeconds(1.05);
    EXPECT_FALSE(g.visibility->enabled());
    EXPECT_FALSE(g.weapon->enabled());
    eng.runFrames(5);  // the Aim state no longer shows it
    EXPECT_FALSE(g.weapon->enabled());

    // Aim is still playing, so the weapon returns without another play call.
    g.hider->restore();
    eng.runFrame();
    EXPECT_TRUE(g.weapon->enabled());
}
