#pragma once

#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

/// One tracked object of the radar and the icon that marks it.
struct targetObjects {
    engine::Ref<engine::SceneObject> transform;
    engine::Ref<engine::Image> icon;
};

/// Radar minimap on the map image: turns the map with the main camera's heading, slides it so
/// the player's arrow holds still in the window, and pins each target's icon to the window's
/// edge when the target lies outside it.
class MiniMapGTA : public engine::Behaviour {
private:
    engine::Ref<engine::UiRect> miniMapRect;

public:
    engine::Ref<engine::Image> playerIcon;
    engine::Ref<engine::Image> dummyIcon;
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::UiRect> viewArea;
    engine::Ref<engine::UiRect> maskRect;
    std::vector<targetObjects> targets;
    engine::Vec2 terrainScale{1000.f, 1000.f};
    bool cirularView = true;
    bool invertX_Axis = false;
    bool invertY_Axis = false;

private:
    int iX = 1;
    int iY = 1;
    engine::Ref<engine::Camera> mainCamera;

public:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void Calculate(engine::SceneObject& Trans, engine::Image& Img, bool isPlayer);
    engine::Vec2 MapPoint(const engine::Vec3& worldPosition) const;
};
