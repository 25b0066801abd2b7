#include "engine/core/random.h"

namespace engine::Random {
namespace {

struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    uint64_t inc = 0xda3e39cb94b95bdbULL;
    uint32_t Next() {
        const uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
    }
};

Pcg32 g_rng;
uint64_t g_seed = 0;

}  // namespace

void Seed(uint64_t seed) {
    g_seed = seed;
    g_rng.state = 0;
    g_rng.inc = (seed << 1u) | 1u;
    g_rng.Next();
    g_rng.state += 0x853c49e6748fea9bULL ^ seed;
    g_rng.Next();
}

uint64_t CurrentSeed() { return g_seed; }
uint32_t NextU32() { return g_rng.Next(); }

int Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game use and identical everywhere.
    const uint64_t r = (static_cast<uint64_t>(g_rng.Next()) * span) >> 32;
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float value() { return static_cast<float>(static_cast<double>(g_rng.Next()) / 4294967295.0); }

float Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine::Random
