/*
 * Produces the draws behind the Random functions, which map Next's 32 bits to ranges through
 * whichever source is current. Idle copies an ending world's source into g_idle and makes that
 * current.
 */
#include "engine/core/random.h"

namespace engine {
namespace {
RandomSource g_idle;
}  // namespace

RandomSource* RandomSource::current_ = &g_idle;

void RandomSource::Seed(uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // The increment must be odd for the state to run through its full period.
    inc_ = (seed << 1u) | 1u;
    Next();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    Next();
}

uint32_t RandomSource::Next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right; the mask avoids an undefined shift by 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

void RandomSource::ResetIdle() { g_idle = RandomSource(); }

void RandomSource::Idle(const RandomSource& last) {
    g_idle = last;
    current_ = &g_idle;
}

namespace Random {

void Seed(uint64_t seed) { RandomSource::Current().Seed(seed); }
uint64_t CurrentSeed() { return RandomSource::Current().seed(); }
uint32_t NextU32() { return RandomSource::Current().Next(); }

int Range(int min, int max) {
    if (max <= min) return min;
    // Widened first, since max - min can overflow int.
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Multiply-shift keeps the draw unbiased enough for game use and identical everywhere.
    const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    // For Range(1, 7), a draw of 2^31 gives 6 * 2^31 >> 32 = 3, so 4.
    return static_cast<int>(min + static_cast<int64_t>(r));
}

float value() { return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0); }

float Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace Random
}  // namespace engine
