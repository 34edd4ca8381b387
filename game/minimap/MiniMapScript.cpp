#include "game/minimap/MiniMapScript.h"

#include "engine/core/Engine.h"

void MiniMapScript::onUpdate() {
    // Integer halving on purpose: an odd icon sits half a pixel off centre.
    iconHalfSize = static_cast<float>(iconSize / 2);
}

void MiniMapScript::onGUI() {
    engine::SceneObject* other = enemy.get();
    if (!other) return;  // nothing to show against: the map is left out of this pass

    const auto width = static_cast<float>(mapWidth);
    const auto height = static_cast<float>(mapHeight);
    const auto icon = static_cast<float>(iconSize);
    engine::ImmediateGui& gui = engine::engine().gui();
    gui.beginGroup({mapOffSetX, mapOffSetY, width, height}, miniMap);

    const engine::Vec3 player = object()->position();
    pX1 = GetMapPos(player.x, width, static_cast<float>(sceneWidth));
    pZ1 = height - GetMapPos(player.z, height, static_cast<float>(sceneHeight));
    const engine::Vec3 target = other->position();
    pX2 = GetMapPos(target.x, width, static_cast<float>(sceneWidth));
    pZ2 = GetMapPos(target.z, height, static_cast<float>(sceneHeight));

    playerMapX = pX1 - iconHalfSize;
    playerMapZ = pZ1 - iconHalfSize;
    enemyMapX = pX2 - iconHalfSize;
    enemyMapZ = (-pZ2 - iconHalfSize) + height;

    // The player's icon last, so it lies on top.
    gui.box({enemyMapX, enemyMapZ, icon, icon}, "", enemyIcon);
    gui.box({playerMapX, playerMapZ, icon, icon}, "", playerIcon);
    gui.endGroup();
}

float MiniMapScript::GetMapPos(float pos, float mapSize, float sceneSize) const {
    return pos * mapSize / sceneSize;
}
