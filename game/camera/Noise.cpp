#include "game/camera/Noise.h"

#include <stb/stb_perlin.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

Noise::Noise(float argSpeed) : seed(0.f), speed(argSpeed) {
    // Drawn one after the other, x first, so a seeded run repeats.
    const float x = engine::Random::value();
    const float y = engine::Random::value();
    seed = {x, y};
}

float Noise::Update() {
    const float step = speed * engine::time().deltaTime();
    seed += engine::Vec2(step, step);
    // The library's noise lies in about -1 .. 1; as 0 .. 1 (held there) it maps back to -1 .. 1.
    const float raw = stb_perlin_noise3(seed.x, seed.y, 0.f, 0, 0, 0);
    const float p = engine::math::clamp01((raw + 1.f) * 0.5f);
    return p + p - 1.f;
}
