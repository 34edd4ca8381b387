#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace platform {

/// Shows the on-screen controls of the live steering mode and hides the others: the arrow
/// buttons with both flags off, the wheel with the steering-wheel flag, the tilt label (and
/// the desktop tilt) with the accelerometer flag.
class SteeringModeView : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> arrowControls;
    engine::Ref<engine::SceneObject> wheelControls;
    engine::Ref<engine::SceneObject> tiltControls;

    void onStart() override;
    void onUpdate() override;

private:
    void Show();
};

}  // namespace platform
