/*
 * Builds two branches under the gameplay panel. "SteeringControls" holds three groups, one for
 * each way of steering, and its SteeringModeView gets a pointer to each so it can show the one
 * that fits the mode. "Pedals" stands beside that branch, so the throttle, brake and handbrake
 * stay whichever steering is chosen.
 */
#include "game/scenes/DrivingControls.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "platform/vehicle/DesktopTilt.h"
#include "platform/vehicle/SteeringModeView.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/TouchAxisButton.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {

using platform::VehicleSettings;

// A UI element pinned to a screen corner: anchor (0,0) bottom-left .. (1,1) top-right.
engine::SceneObject* Element(engine::SceneObject* parent, const std::string& name,
                             engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size,
                             const char* sprite) {
    engine::SceneObject* o = parent->createChild(name);
    auto* rect = o->addComponent<engine::UiRect>();
    // With both anchors on the same point the element does not stretch with its parent, so
    // sizeDelta is its whole size.
    rect->anchorMin = rect->anchorMax = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    // A null sprite leaves the Image out, as the tilt label needs: it adds its own Text instead.
    if (sprite)
        o->addComponent<engine::Image>()->sprite = engine::makeSprite(sprite, size.x, size.y);
    return o;
}

engine::SceneObject* AxisButton(engine::SceneObject* parent, const std::string& name,
                                engine::Vec2 anchor, engine::Vec2 offset, const char* sprite,
                                const char* axis, float value) {
    engine::SceneObject* o = Element(parent, name, anchor, offset, {120.f, 120.f}, sprite);
    auto* button = o->addComponent<platform::TouchAxisButton>();
    // Buttons for opposite directions share an axis and differ only in the sign of their value,
    // for instance -1 for left and 1 for right.
    button->axis = axis;
    button->value = value;
    return o;
}

}  // namespace

void BuildDrivingControls(engine::SceneObject* gameplayPanel) {
    engine::SceneObject* steering = gameplayPanel->createChild("SteeringControls");
    auto* view = steering->addComponent<platform::SteeringModeView>();

    engine::SceneObject* arrows = steering->createChild("ArrowControls");
    // The arrows sit 150 apart and are 120 wide, which leaves a gap of 30.
    AxisButton(arrows, "LeftButton", {0.f, 0.f}, {320.f, 100.f}, "arrow-left",
               VehicleSettings::kTouchSteerAxis, -1.f);
    AxisButton(arrows, "RightButton", {0.f, 0.f}, {470.f, 100.f}, "arrow-right",
               VehicleSettings::kTouchSteerAxis, 1.f);
    view->arrowControls = arrows;

    // The wheel gets a group above it so that the view can switch it in the same way as the arrows
    // and the tilt label.
    engine::SceneObject* wheelGroup = steering->createChild("WheelControls");
    engine::SceneObject* wheel = Element(wheelGroup, "SteeringWheel", {0.f, 0.f}, {400.f, 150.f},
                                         {240.f, 240.f}, "steering-wheel");
    wheel->addComponent<platform::SteeringWheel>();
    view->wheelControls = wheelGroup;

    engine::SceneObject* tilt = steering->createChild("TiltControls");
    engine::SceneObject* label =
        Element(tilt, "TiltLabel", {0.5f, 0.f}, {0.f, 60.f}, {520.f, 40.f}, nullptr);
    // No tilt sensor on a desktop: say what stands in for one.
    auto* text = label->addComponent<engine::Text>();
    text->text = "TILT STEERING: LEFT/RIGHT KEYS OR MOVE THE MOUSE";
    text->fontSize = 20;
    tilt->addComponent<platform::DesktopTilt>();
    view->tiltControls = tilt;

    engine::SceneObject* pedals = gameplayPanel->createChild("Pedals");
    // Anchored bottom-right, so a negative x moves the pedal inwards from the edge.
    AxisButton(pedals, "ThrottlePedal", {1.f, 0.f}, {-100.f, 110.f}, "pedal-throttle",
               VehicleSettings::kTouchPedalAxis, 1.f);
    AxisButton(pedals, "BrakePedal", {1.f, 0.f}, {-250.f, 100.f}, "pedal-brake",
               VehicleSettings::kTouchPedalAxis, -1.f);
    // Sits 150 above the brake and drives an axis of its own, so it does not change the pedal
    // value.
    AxisButton(pedals, "HandbrakeButton", {1.f, 0.f}, {-250.f, 250.f}, "handbrake",
               VehicleSettings::kHandbrakeAxis, 1.f);
}
