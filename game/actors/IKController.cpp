/*
 * Pins both hands to scene targets at full weight and aims the gaze at a third. Weights and goals
 * are written again on each call, so targets that move between passes are followed.
 */
#include "game/actors/IKController.h"

#include "engine/core/SceneObject.h"

void IKController::onAnimatorIK(engine::Animator& animator, int /*layer*/) {
    using Goal = engine::Animator::Goal;
    // A target left empty in the scene leaves its goal as it was.
    if (engine::SceneObject* left = LeftHand.get()) {
        animator.setIKPositionWeight(Goal::LeftHand, 1.f);
        animator.setIKPosition(Goal::LeftHand, left->position());
        animator.setIKRotationWeight(Goal::LeftHand, 1.f);
        animator.setIKRotation(Goal::LeftHand, left->rotation());
    }
    if (engine::SceneObject* right = RightHand.get()) {
        animator.setIKPositionWeight(Goal::RightHand, 1.f);
        animator.setIKPosition(Goal::RightHand, right->position());
        animator.setIKRotationWeight(Goal::RightHand, 1.f);
        animator.setIKRotation(Goal::RightHand, right->rotation());
    }
    // The weight is set even when `Head` is empty; the look-at position is then left as the
    // animator has it.
    animator.setLookAtWeight(1.f, 1.f, 1.f, 1.f, 0.f);
    if (engine::SceneObject* head = Head.get()) animator.setLookAtPosition(head->position());
}
