#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A trigger below a vehicle: dust on land and spray in water while the vehicle moves.
class WheelTriggers : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> dustParticles;
    engine::Ref<engine::SceneObject> waterParticles;
    engine::Ref<engine::SceneObject> leftWheel;
    engine::Ref<engine::SceneObject> rightWheel;

private:
    bool stopEmitting = false;
    bool terrainWater = false;

public:
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    bool StopEmitting() const { return stopEmitting; }
    bool TerrainWater() const { return terrainWater; }

private:
    static void Show(engine::SceneObject* effect, bool on);
};
