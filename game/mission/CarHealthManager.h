#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// On the player's vehicle: hits by enemy vehicles lower a health bar.
class CarHealthManager : public engine::Behaviour {
public:
    int maxDamage = 0;
    engine::Ref<engine::Image> healthBar;

private:
    int health = 100;

public:
    void onStart() override;
    void onCollisionBegin(const engine::Collision& collision) override;

    int Health() const { return health; }
};
