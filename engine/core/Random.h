#pragma once
// Seedable random numbers; one generator for the whole world so a seed replays a run exactly.
#include <cstdint>
#include <random>

namespace sl {

class Random {
  public:
    static void seed(std::uint64_t seed);
    // An integer in [min, maxExclusive); min itself when the range is empty.
    static int range(int min, int maxExclusive);
    // A float in [min, max].
    static float range(float min, float max);

  private:
    static std::mt19937_64& generator();
};

}  // namespace sl
