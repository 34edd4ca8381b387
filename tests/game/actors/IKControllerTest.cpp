/*
 * Gives a simple figure two rails to hold and a point to look at, then runs one frame. It checks
 * first the goals the animator received, then the pose of the arms and head that results from
 * them.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "game/actors/IKController.h"

using namespace engine;

TEST(IKControllerTest, HandsHoldTheirTargetsAndTheGazeFollowsTheHeadTarget) {
    Engine eng;
    SceneObject* person = eng.createObject("Person");
    for (const char* part : {"Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"})
        person->createChild(part);
    person->find("Head")->setLocalPosition(Vec3(0, 1.75f, 0));
    person->find("LeftArm")->setLocalPosition(Vec3(-0.34f, 1.55f, 0));
    person->find("RightArm")->setLocalPosition(Vec3(0.34f, 1.55f, 0));
    auto* anim = person->addComponent<Animator>();
    anim->addState("Idle");
    auto* ik = person->addComponent<IKController>();
    SceneObject* railLeft = eng.createObject("RailLeft");
    railLeft->setPosition(Vec3(-0.4f, 1.1f, 0.5f));
    // Only the left rail is turned, so a hand goal that ignored the target's rotation would be 30
    // degrees off.
    railLeft->setRotation(math::euler(0, 30, 0));
    SceneObject* railRight = eng.createObject("RailRight");
    railRight->setPosition(Vec3(0.4f, 1.1f, 0.5f));
    SceneObject* view = eng.createObject("View");
    // Level with the head at 1.75 and 5 to the side, so the expected gaze is exactly the +X axis.
    view->setPosition(Vec3(5, 1.75f, 0));
    ik->LeftHand = railLeft;
    ik->RightHand = railRight;
    ik->Head = view;
    eng.runFrame();

    const auto& left = anim->ikGoal(Animator::Goal::LeftHand);
    EXPECT_EQ(left.positionWeight, 1.f);
    EXPECT_EQ(left.rotationWeight, 1.f);
    EXPECT_EQ(left.position, railLeft->position());
    EXPECT_LT(math::angle(left.rotation, railLeft->rotation()), 1e-3f);
    EXPECT_EQ(anim->ikGoal(Animator::Goal::RightHand).position, railRight->position());
    EXPECT_EQ(anim->lookAt().weight, 1.f);
    EXPECT_EQ(anim->lookAt().eyesWeight, 1.f);
    EXPECT_EQ(anim->lookAt().clampWeight, 0.f);
    EXPECT_EQ(anim->lookAt().position, view->position());

    // What the goals do is visible on the figure: arms reach down-forward to the rails.
    for (auto [arm, rail] : {std::pair{"LeftArm", railLeft}, std::pair{"RightArm", railRight}}) {
        SceneObject* a = person->find(arm);
        // An arm points along its own -Y axis. A dot product of 1 between that axis and the unit
        // vector from arm to rail means the arm aims straight at its rail.
        const Vec3 reach = glm::normalize(rail->position() - a->position());
        EXPECT_NEAR(glm::dot(a->rotation() * Vec3(0, -1, 0), reach), 1.f, 1e-4f) << arm;
    }
    EXPECT_NEAR(glm::dot(person->find("Head")->forward(), Vec3(1, 0, 0)), 1.f, 1e-4f);
}
