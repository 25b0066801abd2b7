// The engine's one random source: a small seeded generator (PCG32) with its own range mapping,
// so the same seed draws the same numbers on every platform and standard library.
#pragma once

#include <cstdint>

namespace engine::Random {

void Seed(uint64_t seed);
uint64_t CurrentSeed();
uint32_t NextU32();
// Integers: min inclusive, max exclusive (max <= min gives min).
int Range(int min, int max);
// Floats: both bounds inclusive.
float Range(float min, float max);
float value();  // 0..1 inclusive

}  // namespace engine::Random
