#pragma once
// The one random generator of the game. Seed it for a repeatable run.
#include <cstdint>

namespace rv::random {

void Seed(uint64_t seed);
/// The number last given to Seed (0 before any: the generator then starts from the system's entropy).
uint64_t LastSeed();
/// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// A float in [minInclusive, maxInclusive]; either end may come out.
float Range(float minInclusive, float maxInclusive);
/// A float in [0, 1].
float Value();

}  // namespace rv::random
