#pragma once

#include "engine/core/Math.h"

/// One smooth random signal in -1 .. 1: a point walking diagonally through 2-D Perlin noise
/// from a random start.
class Noise {
public:
    /// Draws the start point from the engine's random source.
    explicit Noise(float argSpeed);

    /// Advances by this frame's time and returns the new value.
    float Update();

private:
    engine::Vec2 seed;
    float speed;
};
