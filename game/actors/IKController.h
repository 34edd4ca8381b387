#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Holds the hands on two targets and turns the gaze to a third, in the animator's
/// inverse-kinematics pass.
class IKController : public engine::Behaviour, public engine::AnimatorIkHandler {
public:
    engine::Ref<engine::SceneObject> LeftHand;
    engine::Ref<engine::SceneObject> RightHand;
    engine::Ref<engine::SceneObject> Head;

    void onAnimatorIK(engine::Animator& animator, int layer) override;
};
