/*
 * Steps animators frame by frame and checks which state they reach, how far a blend has come and
 * what opacity results. The fixture gives each test its own engine and an animator with three
 * states on layer 0. Tests set parameters, run frames and read the state back, because a parameter
 * change has no effect on the state until a frame evaluates it. The frame counts rest on a step of
 * 1/60 second.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

using Compare = Animator::Compare;

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        anim->addState("Idle", 1.f);
        anim->addState("Drive", 1.f);
        anim->addState("Wave", 0.5f);
        anim->addTransition({"Idle", "Drive", {{"Moving", Compare::IsTrue}}});
        anim->addTransition({"Drive", "Idle", {{"Moving", Compare::IsFalse}}});
        anim->addTransition({"", "Wave", {{"Speed", Compare::Greater, 10.f}}});
        // The final flag holds the transition until Wave has run its 0.5 seconds, even if Speed
        // drops earlier.
        anim->addTransition({"Wave", "Idle", {{"Speed", Compare::Less, 10.f}}, 0.f, true});
    }
    // Must stay declared before the animator pointer, whose initializer uses it; members are
    // initialized in declaration order.
    Engine eng;
    Animator* anim = eng.createObject("driver")->addComponent<Animator>();
};

TEST_F(AnimatorTest, Parameters) {
    EXPECT_FALSE(anim->getBool("On"));
    EXPECT_EQ(anim->getFloat("Speed"), 0.f);
    // The two reads above returned defaults without creating the parameters.
    EXPECT_FALSE(anim->hasParameter("On"));
    anim->setBool("On", true);
    anim->setFloat("Speed", 2.5f);
    EXPECT_TRUE(anim->getBool("On"));
    EXPECT_EQ(anim->getFloat("Speed"), 2.5f);
    EXPECT_TRUE(anim->hasParameter("On"));
    anim->setBool("On", false);
    EXPECT_FALSE(anim->getBool("On"));
}

TEST_F(AnimatorTest, TransitionsFollowTheParameters) {
    EXPECT_EQ(anim->currentStateName(), "Idle");  // the first state is the default
    // A layer with no states answers with an empty name.
    EXPECT_EQ(anim->currentStateName(3), "");
    eng.runFrames(2);
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setBool("Moving", true);
    eng.runFrame();
    EXPECT_EQ(anim->currentStateName(), "Drive");
    // The frame that takes a transition adds no time to the new state's clock.
    EXPECT_LT(anim->stateTime(), 1e-6f);
    anim->setBool("Moving", false);
    eng.runFrame();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setFloat("Speed", 10.f);  // not greater
    eng.runFrame();
    EXPECT_EQ(anim->currentStateName(), "Idle");
    anim->setFloat("Speed", 11.f);  // from any state
    eng.runFrame();
    EXPECT_EQ(anim->currentStateName(), "Wave");
    eng.runFrames(5);
    EXPECT_EQ(anim->currentStateName(), "Wave");  // no self-transition restarts it
    anim->setFloat("Speed", 0.f);
    // With the five frames before, this makes 25, about 0.42 of Wave's 0.5 seconds. The ten after
    // it make 35, past the 30 needed.
    eng.runFrames(20);  // waits for the state's length
    EXPECT_EQ(anim->currentStateName(), "Wave");
    eng.runFrames(10);
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, DuringATransitionNoOtherFires) {
    anim->addTransition({"", "Crash", {{"Crashed", Compare::IsTrue}}, 0.5f}, 1);
    anim->addTransition({"Crash", "Calm", {{"Crashed", Compare::IsFalse}}}, 1);
    anim->addState("Calm", 1.f, 1);
    anim->setBool("Crashed", true);
    eng.runFrame();
    EXPECT_EQ(anim->currentStateName(1), "Crash");
    EXPECT_TRUE(anim->inTransition(1));
    EXPECT_EQ(anim->currentStateName(0), "Idle");  // layers are independent
    // The way to Calm is open from here, but the 0.5 second blend into Crash takes 30 frames and
    // blocks it. After 10 frames the state is still Crash; after 35 the blend is over and the
    // waiting transition has been taken.
    anim->setBool("Crashed", false);
    eng.runFrames(10);
    EXPECT_EQ(anim->currentStateName(1), "Crash");
    eng.runFrames(25);
    EXPECT_FALSE(anim->inTransition(1));
    EXPECT_EQ(anim->currentStateName(1), "Calm");
}

TEST_F(AnimatorTest, PlayJumpsAndAnInactiveAnimatorHolds) {
    anim->play("Drive");
    EXPECT_EQ(anim->currentStateName(), "Drive");
    anim->object()->setActive(false);
    eng.runFrames(3);  // Moving is false, but nothing evaluates
    EXPECT_EQ(anim->currentStateName(), "Drive");
    EXPECT_EQ(anim->stateTime(), 0.f);
    anim->object()->setActive(true);
    // Moving was never set, so the first evaluated frame leaves Drive at once.
    eng.runFrame();
    EXPECT_EQ(anim->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, OpacityBlendsFromTheStateLeftAndAnUnscaledAnimatorFadesWhileFrozen) {
    Animator* panel = eng.createObject("panel")->addComponent<Animator>();
    // The last value is the state's opacity, and the one before it is its length.
    panel->addState(Animator::State{"Hidden", 0.f, 0.f});
    panel->addState(Animator::State{"Shown", 0.f, 1.f});
    panel->addTransition({"Hidden", "Shown", {{"On", Compare::IsTrue}}, 0.25f});
    panel->addTransition({"Shown", "Hidden", {{"On", Compare::IsFalse}}, 0.25f});
    panel->unscaledTime = true;
    EXPECT_EQ(panel->opacity(), 0.f);
    // With no blend running, progress reads as complete rather than as zero.
    EXPECT_EQ(panel->transitionProgress(), 1.f);
    eng.time().setTimeScale(0.f);
    panel->setBool("On", true);
    anim->setBool("Moving", true);  // a scaled animator beside it
    eng.runFrame();
    EXPECT_EQ(panel->previousStateName(), "Hidden");
    EXPECT_EQ(panel->opacity(), 0.f) << "the fade starts where the state left off";
    eng.runFrames(6);  // 0.1 s of the 0.25 s
    // The frame that took the transition did not advance the fade, so only the six after it count:
    // 0.1 / 0.25 = 0.4. Nine more make 15 frames, the whole 0.25 seconds.
    EXPECT_NEAR(panel->transitionProgress(), 0.4f, 1e-4f);
    EXPECT_NEAR(panel->opacity(), 0.4f, 1e-4f);
    eng.runFrames(9);
    EXPECT_FALSE(panel->inTransition());
    EXPECT_EQ(panel->previousStateName(), "");
    EXPECT_EQ(panel->opacity(), 1.f);
    // Time scale zero stops the state clock but not the evaluation of transitions.
    EXPECT_EQ(anim->currentStateName(), "Drive");
    EXPECT_EQ(anim->stateTime(), 0.f) << "scaled time stands still";

    panel->setBool("On", false);
    eng.runFrames(4);
    // The first of the four frames starts the fade and three advance it, leaving 1 - 3/15 = 0.8.
    EXPECT_NEAR(panel->opacity(), 1.f - 3.f / 15.f, 1e-4f);
    panel->play("Shown");  // a jump ends the fade
    EXPECT_EQ(panel->opacity(), 1.f);
    EXPECT_EQ(anim->opacity(), 1.f) << "states without one are opaque";
}

}  // namespace
}  // namespace engine
