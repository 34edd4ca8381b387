#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/mission/Menu.h"

/// Hands a level's opening sequence over to play: the play camera, the gameplay panel and,
/// in a valet opening, the player's own vehicle.
class AnimationControl : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> Camera1;
    engine::Ref<engine::SceneObject> Camera2;
    /// The gameplay panel (the field bears the controller's name but holds a panel).
    engine::Ref<Menu> GamePlayControl;
    /// Held by the scene; not used here.
    engine::Ref<Menu> animationPanel;
    engine::Ref<engine::SceneObject> gameMenuManager;
    /// Held by the scene; not used here.
    bool valetMission = false;
    engine::Ref<engine::SceneObject> trafficCar;
    engine::Ref<engine::SceneObject> OriginalCar;
    engine::Ref<engine::SceneObject> valetObject;

    void onStart() override;
    void FinishAnimation();
    void valetMissionFunction();

private:
    /// Play camera on, gameplay panel shown, and the level's countdown released.
    void BeginPlay();
};
