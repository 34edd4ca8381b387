#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// A parking or finish zone: the player stays inside until the indicator fills; a final zone
/// then clears the level, an intermediate one blacks out, moves the gate course on and becomes
/// a final zone for a later visit.
class LevelClear : public engine::Behaviour {
private:
    float completeImage = 0.f;

public:
    engine::Ref<engine::SceneObject> parkingImage;

private:
    bool startLoading = false;

public:
    engine::Ref<engine::SceneObject> blackImage;
    engine::Ref<engine::SceneObject> nextCheckPointTrue;
    bool oneWay = false;
    engine::Ref<engine::SceneObject> checkPointObject;
    engine::Ref<engine::SceneObject> pickUpPatient;
    bool ambulanceMission = false;
    bool rescueMission = false;
    engine::Ref<engine::SceneObject> sittingBackObject;

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onUpdate() override;
    /// The step after the blackout.
    void BlackOut();

    float CompleteImage() const { return completeImage; }
    bool StartLoading() const { return startLoading; }

private:
    void ShowFill(float amount);
    void SetBlackout(const char* parameter);
};
