#include "engine/core/Random.h"

#include <random>

namespace rv::random {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}
// 24 random bits mapped onto [0, 1] with both ends reachable.
float Unit() { return float(Engine()() >> 40) / float((1u << 24) - 1); }
uint64_t& SeedGiven() {
    static uint64_t s = 0;
    return s;
}
}  // namespace

void Seed(uint64_t seed) {
    SeedGiven() = seed;
    Engine().seed(seed);
}

uint64_t LastSeed() { return SeedGiven(); }

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
    return int(int64_t(minInclusive) + int64_t(Engine()() % span));
}

float Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Unit(); }

float Value() { return Unit(); }

}  // namespace rv::random
