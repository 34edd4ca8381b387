#pragma once

/// Registers the game's scene components and their scene-set fields with the engine's
/// registry, once; scene files name them by class.
void RegisterGameComponents();
