#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace platform {

/// The vehicle package's chase camera: keeps its object behind and above the player's
/// vehicle, looking at it, and eases after it as the car moves and turns. It jumps straight
/// into place on its first frame and whenever the car is teleported far away. Its enable
/// switch is the component's own.
class FollowCamera : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> playerCar;
    float distance = 8.f;
    float height = 3.f;
    /// How fast the camera closes the gap to its place behind the car, per second (0 snaps).
    float damping = 6.f;
    /// Farther than this from its place, the camera jumps there.
    float snapDistance = 40.f;

    void onLateUpdate() override;

private:
    bool placed_ = false;
    engine::Vec3 back_{0.f, 0.f, 1.f};
};

}  // namespace platform
