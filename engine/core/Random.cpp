#include "engine/core/Random.h"

#include "engine/core/World.h"

namespace sl {

namespace {
struct Generator {
    std::mt19937_64 g{20261223};
};
}  // namespace

// Each world draws from its own generator, so a run replays whatever else runs beside it; a
// program with no world (a tool) has one of its own.
std::mt19937_64& Random::generator() {
    if (World::running()) return World::current().local<Generator>().g;
    static Generator program;
    return program.g;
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
