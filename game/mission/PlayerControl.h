#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/minimap/MiniMapGTA.h"
#include "platform/vehicle/FollowCamera.h"

/// Puts the vehicle chosen in the garage at the start point, hands it to the follow camera
/// and the radar, and runs the chain of destinations below its own object.
class PlayerControl : public engine::Behaviour {
public:
    /// Vehicle n of the garage (from 1) is element n - 1.
    std::vector<engine::ObjectTemplate> playerCar;
    engine::Ref<engine::SceneObject> playerPosition;
    engine::Ref<platform::FollowCamera> vehicleCamera;
    engine::Ref<MiniMapGTA> miniMap;

    void onStart() override;
    /// Points the radar at `next`, or ends the chain (and clears the level) when it is null.
    void ChangeDestination(engine::SceneObject* next);

    /// The vehicle spawned at start (null before start or once destroyed).
    engine::SceneObject* spawnedCar() const { return spawned.get(); }

private:
    engine::Ref<engine::SceneObject> spawned;
};
