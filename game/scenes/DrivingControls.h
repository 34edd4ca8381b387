#pragma once

namespace engine {
class SceneObject;
}

/// Adds the on-screen driving controls to a level's gameplay panel: left and right arrows,
/// the steering wheel and the tilt label (one set shown at a time, by the steering mode),
/// and the throttle and brake pedals with the handbrake.
void BuildDrivingControls(engine::SceneObject* gameplayPanel);
