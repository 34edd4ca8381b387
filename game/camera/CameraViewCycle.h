#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "platform/vehicle/FollowCamera.h"

/// Switches a drive between camera views with one key: each view is a camera object, and only
/// the current one is active. Views other than the vehicle package's follow camera are
/// pointed at the vehicle that camera follows when they come up.
class CameraViewCycle : public engine::Behaviour {
public:
    static constexpr int kDefaultKey = 'c';

    /// Set in the scene: the view objects in cycle order; the first is shown at start.
    std::vector<engine::Ref<engine::SceneObject>> views;
    /// Set in the scene: the follow camera, whose vehicle the other views take.
    engine::Ref<platform::FollowCamera> follow;
    int keyCode = kDefaultKey;

    /// Shows the next view (after the last, the first).
    void Next();
    int Current() const { return current; }

    void onStart() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    void Show(int index);

    int current = 0;
};
