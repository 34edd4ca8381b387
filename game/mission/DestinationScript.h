#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class PlayerControl;

/// One destination of the chain: a trigger volume below the `PlayerControl` object. The
/// player's vehicle entering it moves the chain on to `next` (or ends it) and removes it.
class DestinationScript : public engine::Behaviour {
private:
    engine::Ref<PlayerControl> playerCtrl;

public:
    engine::Ref<engine::SceneObject> next;

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;
};
