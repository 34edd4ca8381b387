#pragma once

#include <cstdint>

namespace engine {

/// The engine's uniform random source: one seeded generator for the process, so a headless
/// run that seeds it (or keeps the default seed) draws the same numbers every time.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 5489u;

    static void setSeed(std::uint32_t seed);
    /// Uniform in [0, 1].
    static float value();
    /// Uniform in [min, max].
    static float range(float min, float max);
};

}  // namespace engine
