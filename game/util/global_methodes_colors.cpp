#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/util/global_methodes.h"

namespace game::GlobalMethodes {

using GlobalEnums::enumColorNames;

engine::Color GetColorFromEnumColorName(enumColorNames enumColorName) {
    return GetColorFromEnumColorName(static_cast<int32_t>(enumColorName));
}

engine::Color GetColorFromEnumColorName(int32_t enumColorName) {
    switch (static_cast<enumColorNames>(enumColorName)) {
        case enumColorNames::semiTransparent: return {1, 1, 1, 0.4f};
        case enumColorNames::transparent: return {1, 1, 1, 0};
        case enumColorNames::gray: return {0.5f, 0.5f, 0.5f, 1};
        case enumColorNames::white: return {1, 1, 1, 1};
        case enumColorNames::green: return {0, 1, 0, 1};
        case enumColorNames::blue: return {0, 0, 1, 1};
        case enumColorNames::yellow: return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};  // a warm yellow
        case enumColorNames::red: return {1, 0, 0, 1};
        case enumColorNames::orange: return {1, 0.5f, 0, 1};
        case enumColorNames::black: return {0, 0, 0, 1};
        case enumColorNames::magenta: return {1, 0, 1, 1};
    }
    return {1, 1, 1, 1};
}

const std::vector<enumColorNames>& RandomColorCandidates() {
    static const std::vector<enumColorNames> candidates = {enumColorNames::blue,   enumColorNames::red,
                                                           enumColorNames::yellow, enumColorNames::green,
                                                           enumColorNames::orange, enumColorNames::magenta};
    return candidates;
}

// A fresh generator per call: one step of SplitMix64 from the seed, mapped onto the candidates
// by multiplication (uniform enough for six choices, and the same on every platform).
enumColorNames RandomColorEnumFromSeed(uint64_t seed) {
    uint64_t z = seed + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    const auto& candidates = RandomColorCandidates();
    const uint64_t index = ((z >> 32) * candidates.size()) >> 32;
    return candidates[index];
}

// A fresh generator seeded from the millisecond counter, as always; the run's seed is mixed in
// so that `--seed` varies the colours and replays them (headless runs count milliseconds from
// game time, which alone would give every run the same colours).
enumColorNames GetRandomColorEnum() {
    const uint64_t runSeed = engine::Random::CurrentSeed() * 0x9e3779b97f4a7c15ull;
    return RandomColorEnumFromSeed(static_cast<uint64_t>(engine::Time::TickMs()) ^ runSeed);
}

engine::Color CombineColors(const std::vector<engine::Color>& aColors) {
    if (aColors.empty()) return {0, 0, 0, 0};
    engine::Color sum{0, 0, 0, 0};
    for (const engine::Color& c : aColors) {
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
        sum.a += c.a;
    }
    const float n = static_cast<float>(aColors.size());
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

}  // namespace game::GlobalMethodes
