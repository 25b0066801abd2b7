// The engine's random source: a small seeded generator (PCG32) with its own range mapping, so the
// same seed draws the same numbers on every platform and standard library.
//
// Each world has its own source and the functions below draw from the running world's. A world
// starts from a copy of the source it is made under (so seeding before a world is made, or an
// inner world made in a seeded outer one, draws what the seed says), and its draws leave the
// outer world's sequence alone: when an inner world ends the outer one carries on where it was.
// With no world running, draws come from an idle source; the outermost world hands its own back
// to it when it ends, so the draws carry on as if one generator had drawn them all.
#pragma once

#include <cstdint>

namespace engine {

class World;

class RandomSource {
public:
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    uint32_t Next();

    // The source the draws come from now.
    static RandomSource& Current() { return *current_; }
    // The idle source goes back to a fresh, unseeded generator (tests, between runs).
    static void ResetIdle();

private:
    friend class World;
    static void Idle(const RandomSource& last);  // no world runs any more: draw on from `last`

    uint64_t state_ = 0x853c49e6748fea9bULL;
    uint64_t inc_ = 0xda3e39cb94b95bdbULL;
    uint64_t seed_ = 0;
    static RandomSource* current_;
};

namespace Random {

void Seed(uint64_t seed);
uint64_t CurrentSeed();
uint32_t NextU32();
// Integers: min inclusive, max exclusive (max <= min gives min).
int Range(int min, int max);
// Floats: both bounds inclusive.
float Range(float min, float max);
float value();  // 0..1 inclusive

}  // namespace Random
}  // namespace engine
