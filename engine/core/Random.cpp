#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {

std::mt19937& generator() {
    static std::mt19937 g(Random::kDefaultSeed);
    return g;
}

}  // namespace

void Random::setSeed(std::uint32_t seed) {
    generator().seed(seed);
}

float Random::value() {
    // 24 bits fill a float's mantissa exactly; the standard distributions are not the same
    // on every library, this is.
    return static_cast<float>(generator()() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

}  // namespace engine
