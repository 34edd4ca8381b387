/*
 * Re-reads the shared steering flags on start and on each update, so a flag changed during play
 * swaps the visible controls by the next update.
 */
#include "platform/vehicle/SteeringModeView.h"

#include "platform/vehicle/VehicleSettings.h"

namespace platform {

void SteeringModeView::onStart() {
    Show();
}

void SteeringModeView::onUpdate() {
    Show();
}

void SteeringModeView::Show() {
    const VehicleSettings& s = VehicleSettings::instance();
    const bool wheel = s.useSteeringWheelForSteering;
    // The wheel wins when both flags are set, so exactly one of the three groups is on.
    const bool tilt = !wheel && s.useAccelerometerForSteering;
    auto show = [](engine::SceneObject* o, bool on) {
        if (o && o->activeSelf() != on) o->setActive(on);
    };
    show(arrowControls.get(), !wheel && !tilt);
    show(wheelControls.get(), wheel);
    show(tiltControls.get(), tilt);
}

}  // namespace platform
