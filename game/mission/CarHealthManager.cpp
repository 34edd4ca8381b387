/*
 * Turns the speed of a collision with an enemy into damage and scales the bar to the health left.
 */
#include "game/mission/CarHealthManager.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "game/mission/GamePlayControl.h"

void CarHealthManager::onStart() {
    health = 100;
}

void CarHealthManager::onCollisionBegin(const engine::Collision& collision) {
    // The tag is read on the root, so a hit by any child part of an enemy counts.
    if (!collision.object || !collision.object->root()->compareTag("Enemy")) return;
    const float v = glm::length(collision.relativeVelocity);
    if (v < 8.f) return;
    // With maxDamage 20, a hit at speed 8 costs 5 and one at 16 costs 25; fractions are dropped.
    const int damage = static_cast<int>(5.f + (v - 8.f) * 0.125f * static_cast<float>(maxDamage));
    health = std::clamp(health - damage, 0, 100);
    // A wrecked car ends the run.
    if (health == 0) GamePlayControl::gameOver = true;
    engine::Image* bar = healthBar.get();
    // Damage is already settled here, so a vehicle without a bar can still be wrecked.
    if (!bar) return;
    engine::Vec3 scale = bar->object()->localScale();
    scale.x = static_cast<float>(health) / 100.f;
    bar->object()->setLocalScale(scale);
    if (health < 50) bar->color = engine::Color::red();
}
