#pragma once

#include "engine/core/Scene.h"

/// The camera rigs that scenes place, each added by its scene's builder in one call.
namespace CameraRigs {

/// Free-roam maps: a key cycles the vehicle package's follow camera, the orbit camera
/// "OrbitCamera" (wheel and arrow keys) and the side camera "SideCamera".
void AddFreeRoamViews(engine::Scene& scene);
/// Garage menu: the main camera eases between the showroom mounts "ShowroomOverview" (which
/// wobbles gently, a hand-held look for the menu backdrop) and "ShowroomSide" beside the
/// vehicle, where it goes when the garage opens; "CameraSpeedButton" in the garage panel
/// toggles its easing speed.
void AddShowroomCamera(engine::Scene& scene);
/// Levels: a billboard "Marker" facing the main camera above every destination.
void AddDestinationBillboards(engine::Scene& scene);

}  // namespace CameraRigs
