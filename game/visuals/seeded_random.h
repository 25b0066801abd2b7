// A small generator of its own for decoration, seeded once and drawn in a fixed order, so that
// a background neither takes draws from the game's random source nor depends on it.
#pragma once

#include <cstdint>

namespace game {

class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed) : state_(seed) {}
    // From lo (included) to hi (excluded); lo when the range is empty.
    int Range(int lo, int hi);
    // From 0 (included) to 1 (excluded).
    float Value();

private:
    uint64_t Next();
    uint64_t state_;
};

}  // namespace game
