/*
 * Runs a small figure through engine frames to check when the animator calls its IK hook and what
 * the goals do to the limbs. A handler on the same object as the animator logs the state it sees
 * and sets a hand goal and a look-at goal. The tests then read the result from the rotations of
 * the figure's parts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

/// Records when the pass runs relative to evaluation, and sets a right-hand goal.
class Goals : public Behaviour, public AnimatorIkHandler {
public:
    void onAnimatorIK(Animator& animator, int layer) override {
        statesSeen.push_back(animator.currentStateName(layer));
        animator.setIKPositionWeight(Animator::Goal::RightHand, weight);
        animator.setIKPosition(Animator::Goal::RightHand, target);
        animator.setLookAtWeight(1.f, 1.f, 1.f, 1.f, 0.f);
        animator.setLookAtPosition(look);
    }
    std::vector<std::string> statesSeen;
    float weight = 1.f;
    Vec3 target{0.f};
    Vec3 look{0.f};
};

SceneObject* figure(Engine& eng) {
    SceneObject* root = eng.createObject("Person");
    const std::pair<const char*, Vec3> parts[] = {
        {"Body", Vec3(0, 1.25f, 0)},         {"Head", Vec3(0, 1.75f, 0)},
        {"LeftArm", Vec3(-0.34f, 1.55f, 0)}, {"RightArm", Vec3(0.34f, 1.55f, 0)},
        {"LeftLeg", Vec3(-0.13f, 0.9f, 0)},  {"RightLeg", Vec3(0.13f, 0.9f, 0)}};
    for (const auto& [name, at] : parts) root->createChild(name)->setLocalPosition(at);
    return root;
}

// An unrotated limb points straight down, so turning (0, -1, 0) by its rotation gives its present
// direction; an arm raised out to the right gives (1, 0, 0).
Vec3 hangs(SceneObject* limb) {
    return limb->rotation() * Vec3(0, -1, 0);
}

TEST(AnimatorIk, PassFollowsEvaluationAndBendsTheArmAndTurnsTheHead) {
    Engine eng;
    SceneObject* person = figure(eng);
    auto* anim = person->addComponent<Animator>();
    anim->addState("Idle");
    anim->addState("Walk");
    anim->addTransition({"", "Walk", {{"Go", Animator::Compare::IsTrue}}, 0.f, false});
    auto* goals = person->addComponent<Goals>();
    goals->target = Vec3(2.34f, 1.55f, 0);  // straight out to the right of the shoulder
    goals->look = Vec3(0, 1.75f, -10);      // behind the figure
    anim->setBool("Go", true);
    eng.runFrame();
    // The pass saw the state this frame's evaluation chose.
    ASSERT_EQ(goals->statesSeen.size(), 1u);
    EXPECT_EQ(goals->statesSeen[0], "Walk");
    // The goal lies at shoulder height, 2.34 - 0.34 = 2 units to the right, so the arm must point
    // along +x. Both vectors have unit length, and a dot product of 1 means they agree.
    EXPECT_NEAR(glm::dot(hangs(person->find("RightArm")), Vec3(1, 0, 0)), 1.f, 1e-4f);
    EXPECT_NEAR(glm::dot(person->find("Head")->forward(), Vec3(0, 0, -1)), 1.f, 1e-4f);
    // The other arm is posed by the walk alone.
    EXPECT_GT(glm::dot(hangs(person->find("LeftArm")), Vec3(0, -1, 0)), 0.8f);
}

TEST(AnimatorIk, ZeroWeightLeavesTheStatePoseAndTheWalkMovesTheLegs) {
    Engine eng;
    SceneObject* person = figure(eng);
    auto* anim = person->addComponent<Animator>();
    anim->addState("Walk");
    auto* goals = person->addComponent<Goals>();
    goals->weight = 0.f;
    goals->target = Vec3(10, 10, 10);
    std::vector<float> legSwing;
    for (int i = 0; i < 60; ++i) {
        eng.runFrame();
        legSwing.push_back(hangs(person->find("LeftLeg")).z);
        // The walk swings the arms in opposition. A goal leaking in at zero weight would pull only
        // the right arm and break the mirror.
        EXPECT_NEAR(hangs(person->find("RightArm")).z, -hangs(person->find("LeftArm")).z, 1e-4f);
    }
    // The direction has unit length, so a z of 0.3 is a lean of about 17 degrees; the leg must
    // pass it both forwards and backwards within the sixty frames.
    EXPECT_GT(*std::max_element(legSwing.begin(), legSwing.end()), 0.3f);
    EXPECT_LT(*std::min_element(legSwing.begin(), legSwing.end()), -0.3f);
}

TEST(AnimatorIk, ObjectWithoutPartsOnlyRunsTheHook) {
    Engine eng;
    SceneObject* o = eng.createObject("Box");
    o->addComponent<Animator>()->addState("Idle");
    auto* goals = o->addComponent<Goals>();
    eng.runFrames(2);
    // The hook runs once a frame even with no limbs to pose, and its goals must not turn the
    // object itself.
    EXPECT_EQ(goals->statesSeen.size(), 2u);
    EXPECT_EQ(o->rotation(), math::identity());
}

}  // namespace
