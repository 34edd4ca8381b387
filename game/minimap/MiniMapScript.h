#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/GuiCommand.h"

/// North-up minimap in the immediate-mode GUI: a box at the screen's top-left with square
/// icons for its own object (the player) and for `enemy`, placed by world X and Z.
class MiniMapScript : public engine::Behaviour {
public:
    engine::GuiStyle miniMap;
    engine::Ref<engine::SceneObject> enemy;
    engine::GuiStyle playerIcon;
    engine::GuiStyle enemyIcon;
    float mapOffSetX = 0.262f;
    float mapOffSetY = 0.51f;
    int mapWidth = 200;
    int mapHeight = 200;
    int sceneWidth = 1000;
    int sceneHeight = 1000;
    float pX1 = 0.f;
    float pZ1 = 0.f;
    float pX2 = 0.f;
    float pZ2 = 0.f;
    float playerMapX = 0.f;
    float playerMapZ = 0.f;
    float enemyMapX = 0.f;
    float enemyMapZ = 0.f;
    int iconSize = 10;

    void onUpdate() override;
    void onGUI() override;

    float GetMapPos(float pos, float mapSize, float sceneSize) const;

private:
    float iconHalfSize = 0.f;
};
