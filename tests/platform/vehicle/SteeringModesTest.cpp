#include <gtest/gtest.h>

#include <string>

#include "DrivingFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/mission/GamePlayControl.h"
#include "game/scenes/GarageBuild.h"
#include "platform/vehicle/DesktopTilt.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/TouchAxisButton.h"

using namespace engine;
using platform::VehicleSettings;

namespace {

enum class Mode { Buttons, Wheel, Tilt };

struct SteerCase {
    const char* name;
    Mode mode;
    const char* axis;
    float value;
    float seconds;
    float expectedInput;  // steering input after that time
};

class SteeringMode : public ::testing::TestWithParam<SteerCase> {};

// At a standstill the steering limit is the full lock, so angle = input x maxSteerAngle.
TEST_P(SteeringMode, TurnsTheInputIntoTheSteeringAngle) {
    const SteerCase& c = GetParam();
    testsupport::DrivingWorld w;
    w.flatGround();
    w.spawn(0);
    VehicleSettings::instance().useSteeringWheelForSteering = c.mode == Mode::Wheel;
    VehicleSettings::instance().useAccelerometerForSteering = c.mode == Mode::Tilt;
    w.eng.input().setAxis(c.axis, c.value);
    w.eng.runFrame();  // the axis takes effect at this frame's input step
    w.eng.runSeconds(c.seconds);
    EXPECT_NEAR(w.controller->steerInput(), c.expectedInput, 0.03f);
    EXPECT_NEAR(w.controller->steerAngle(), c.expectedInput * w.controller->maxSteerAngle, 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SteeringMode,
    ::testing::Values(
        // Keys and arrows ramp at steerSpeed (5 a second).
        SteerCase{"KeysRampIn", Mode::Buttons, "Horizontal", 1.f, 0.1f, 0.5f},
        SteerCase{"KeysHalf", Mode::Buttons, "Horizontal", 0.5f, 1.f, 0.5f},
        SteerCase{"LeftArrow", Mode::Buttons, VehicleSettings::kTouchSteerAxis, -1.f, 1.f, -1.f},
        SteerCase{"ArrowsIgnoreTheWheel", Mode::Buttons, VehicleSettings::kSteeringWheelAxis, 1.f,
                  1.f, 0.f},
        SteerCase{"ArrowsIgnoreTilt", Mode::Buttons, VehicleSettings::kTiltAxis, 1.f, 1.f, 0.f},
        // The wheel's angle is the steering, at once.
        SteerCase{"WheelHalf", Mode::Wheel, VehicleSettings::kSteeringWheelAxis, 0.5f, 0.f, 0.5f},
        SteerCase{"KeysTurnTheWheel", Mode::Wheel, "Horizontal", -0.5f, 0.f, -0.5f},
        // Tilt past a small dead zone; keys tilt the virtual device at 2.5 a second.
        SteerCase{"TiltHalf", Mode::Tilt, VehicleSettings::kTiltAxis, 0.5f, 0.f, 0.45f / 0.95f},
        SteerCase{"TiltDeadZone", Mode::Tilt, VehicleSettings::kTiltAxis, 0.04f, 0.5f, 0.f},
        SteerCase{"KeysTiltSlowly", Mode::Tilt, "Horizontal", 1.f, 0.2f, 0.47f},
        SteerCase{"KeysTiltFully", Mode::Tilt, "Horizontal", 1.f, 1.f, 1.f}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SteeringWheelControl, DragTurnsTheWheelAndReleaseCentresIt) {
    Engine eng;
    SceneObject* o = eng.createObject("Wheel");
    o->setPosition({400.f, 150.f, 0.f});
    auto* wheel = o->addComponent<platform::SteeringWheel>();
    eng.runFrame();
    PointerEvent e;
    e.position = {500.f, 150.f};  // right of the centre
    wheel->onPointerDown(e);
    e.position = {400.f, 50.f};  // a quarter turn clockwise
    wheel->onPointerDrag(e);
    EXPECT_NEAR(wheel->angle(), 90.f, 1e-3f);
    // Drawn turned clockwise: a negative z rotation on screen.
    EXPECT_NEAR(math::deltaAngle(0.f, o->localEulerAngles().z), -90.f, 1e-2f);
    e.position = {300.f, 150.f};  // half a turn
    wheel->onPointerDrag(e);
    e.position = {400.f, 250.f};  // three quarters: held at the stop
    wheel->onPointerDrag(e);
    EXPECT_NEAR(wheel->angle(), wheel->maxAngle, 1e-3f);
    eng.runFrame();
    EXPECT_NEAR(eng.input().axis(VehicleSettings::kSteeringWheelAxis), 1.f, 1e-4f);
    wheel->onPointerUp(e);
    eng.runSeconds(0.25);
    EXPECT_NEAR(wheel->angle(), 90.f, 8.f);
    eng.runSeconds(0.5);
    EXPECT_EQ(wheel->angle(), 0.f);
    eng.runFrame();
    EXPECT_EQ(eng.input().axis(VehicleSettings::kSteeringWheelAxis), 0.f);
}

TEST(TouchAxisButtonControl, HoldsItsAxisWhileDownAndSharesIt) {
    Engine eng;
    auto* gas = eng.createObject("Gas")->addComponent<platform::TouchAxisButton>();
    auto* brake = eng.createObject("Brake")->addComponent<platform::TouchAxisButton>();
    gas->axis = brake->axis = VehicleSettings::kTouchPedalAxis;
    brake->value = -1.f;
    eng.runFrame();
    auto pedal = [&] {
        eng.runFrame();
        return eng.input().axis(VehicleSettings::kTouchPedalAxis);
    };
    gas->onPointerDown({});
    EXPECT_EQ(pedal(), 1.f);
    brake->onPointerDown({});
    EXPECT_EQ(pedal(), -1.f);
    brake->onPointerUp({});
    EXPECT_EQ(pedal(), 1.f);  // the gas is still held
    // Hidden under the finger (the mode changed): the axis is let go.
    gas->object()->setActive(false);
    EXPECT_EQ(pedal(), 0.f);
}

TEST(DesktopTiltControl, MouseTiltsAndTheDeviceLevelsOut) {
    Engine eng;
    auto* tilt = eng.createObject("Tilt")->addComponent<platform::DesktopTilt>();
    eng.input().setAxis("Mouse X", 20.f);
    eng.runFrames(2);
    eng.input().setAxis("Mouse X", 0.f);
    eng.runFrame();
    EXPECT_GT(tilt->tilt(), 0.3f);
    eng.runFrame();
    EXPECT_NEAR(eng.input().axis(VehicleSettings::kTiltAxis), tilt->tilt(), 0.02f);
    eng.runSeconds(2.0);
    EXPECT_EQ(tilt->tilt(), 0.f);
}

// The shipped level: the controls button cycles the mode the car steers by, and the panel
// shows that mode's controls.
TEST(ChangeControls, SwitchesTheLiveSteeringModeOfTheLevelsCar) {
    VehicleSettings::instance() = {};
    Engine eng;
    eng.scenes().setBuild(GarageBuild());
    eng.preferences().setInt("Car", 1);
    eng.scenes().openNow("Level1");
    eng.runSeconds(1.0);
    SceneObject* canvas = eng.findObject("Canvas");
    ASSERT_TRUE(canvas);
    auto* button = canvas->find("GameplayPanel/ControlsButton")->getComponent<Button>();
    SceneObject* arrows = canvas->find("GameplayPanel/SteeringControls/ArrowControls");
    SceneObject* wheel = canvas->find("GameplayPanel/SteeringControls/WheelControls");
    SceneObject* tilt = canvas->find("GameplayPanel/SteeringControls/TiltControls");
    ASSERT_TRUE(button && arrows && wheel && tilt);
    auto* car = eng.findFirst<platform::CarController>();
    ASSERT_TRUE(car && car->hasVehicle());

    // One input on each device's axis: only the live mode's reaches the wheels.
    eng.input().setAxis(VehicleSettings::kTouchSteerAxis, -1.f);
    eng.input().setAxis(VehicleSettings::kSteeringWheelAxis, 0.5f);
    eng.input().setAxis(VehicleSettings::kTiltAxis, 1.f);
    struct Step {
        float input;
        bool arrowsShown, wheelShown, tiltShown;
    };
    const Step steps[] = {{-1.f, true, false, false},   // start: arrows
                          {0.5f, false, true, false},   // first press: wheel
                          {1.f, false, false, true},    // second: tilt
                          {-1.f, true, false, false}};  // third: arrows again
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            ASSERT_TRUE(button->click());
        }
        eng.runSeconds(0.6);
        EXPECT_NEAR(car->steerInput(), steps[i].input, 1e-3f);
        EXPECT_EQ(arrows->activeSelf(), steps[i].arrowsShown);
        EXPECT_EQ(wheel->activeSelf(), steps[i].wheelShown);
        EXPECT_EQ(tilt->activeSelf(), steps[i].tiltShown);
    }
    VehicleSettings::instance() = {};
}

}  // namespace
