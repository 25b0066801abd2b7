#include "game/visuals/seeded_random.h"

namespace game {

// SplitMix64: one addition and three mixing steps per draw, the same on every platform.
uint64_t SeededRandom::Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

int SeededRandom::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<int64_t>(((Next() >> 32) * span) >> 32));
}

float SeededRandom::Value() {
    // 24 random bits: every value a float can hold exactly, below 1.
    return static_cast<float>(Next() >> 40) / 16777216.0f;
}

}  // namespace game
