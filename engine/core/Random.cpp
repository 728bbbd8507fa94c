/*
 * Draws all random numbers from one shared generator, which starts from a fixed seed.
 */
#include "engine/core/Random.h"

namespace sl {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 g(20261223);
    return g;
}

void Random::seed(std::uint64_t seed) {
    generator().seed(seed);
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, so range(0, 3) draws from 0 to 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator());
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(generator());
}

}  // namespace sl
