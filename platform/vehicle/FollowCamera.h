#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace platform {

/// The vehicle package's follow camera: keeps its object behind and above the player's
/// vehicle, looking at it. Its enable switch is the component's own.
class FollowCamera : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> playerCar;
    float distance = 8.f;
    float height = 3.f;

    void onLateUpdate() override;
};

}  // namespace platform
