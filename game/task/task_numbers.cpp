/*
 * Draws a task by trial: a random number is taken and thrown away until it fits the rules. The
 * progress from LevelProgress moves the bounds in LimitsFor and widens the spread of the wrong
 * numbers. x and y are drawn as two addends, and ShownNumbers turns them into a sum or a
 * subtraction, whose result the wrong numbers are drawn around. The loops have no limit on their
 * tries, so WhyNoTask must have returned an empty string for the same bounds first.
 */
#include "game/task/task_numbers.h"

#include <algorithm>

#include "engine/core/mathf.h"
#include "engine/core/random.h"

namespace game::TaskNumbers {

using engine::Mathf::Clamp;
using engine::Mathf::Lerp;

float LevelProgress(int32_t birdsinHouse) {
    return engine::Mathf::Clamp01(static_cast<float>(birdsinHouse) / 2.0f);
}

Limits LimitsFor(const GlobalStructures::MaxMinTaskValues& values, float progress) {
    Limits limits;
    // Rounding goes outwards: at progress 0.5, an upper bound between 5 and 10 is 7.5 and becomes
    // 8, a lower one between 1 and 4 is 2.5 and becomes 2.
    limits.maxZ = engine::Mathf::CeilToInt(
        Lerp(static_cast<float>(values.MaxMinValue), static_cast<float>(values.MaxMaxValue), progress));
    limits.minZ = engine::Mathf::FloorToInt(
        Lerp(static_cast<float>(values.MinMinValue), static_cast<float>(values.MinMaxValue), progress));
    return limits;
}

std::string WhyNoTask(Limits limits, size_t waypointCount) {
    if (limits.maxZ < 2) {
        return "maxZ is " + std::to_string(limits.maxZ) +
               ", but the first number needs at least two values to choose from (maxZ of 2 or more)";
    }
    // With both bounds at 5, x = 0 would need y = 5, but DrawY stops at 4.
    if (limits.minZ > limits.maxZ - 1) {
        return "minZ is " + std::to_string(limits.minZ) + " and maxZ " + std::to_string(limits.maxZ) +
               ", so a task whose first number is 0 has no second number (minZ must stay below maxZ)";
    }
    if (waypointCount < 4) {
        return "waypointsTransformList has " + std::to_string(waypointCount) +
               " entries, but three balloons need three places besides the last entry (4 or more)";
    }
    return "";
}

int32_t DrawX(int32_t previousX, int32_t maxZ) {
    // Starting from the old value forces at least one draw.
    int32_t x = previousX;
    while (x == previousX) x = engine::Random::Range(0, maxZ);
    return x;
}

int32_t DrawY(int32_t x, Limits limits) {
    int32_t y = 0;
    do {
        y = engine::Random::Range(0, limits.maxZ);
    } while (x + y < limits.minZ || x + y > limits.maxZ);
    return y;
}

Shown ShownNumbers(bool add, int32_t x, int32_t y) {
    if (add) return {x, y, x + y};
    // For x = 3 and y = 4 this is 7-3=4: y becomes the result, so it cannot be negative.
    return {x + y, x, y};
}

Places DrawPlaces(size_t waypointCount) {
    const int32_t usable = static_cast<int32_t>(waypointCount) - 1;
    Places p;
    p.a = engine::Random::Range(0, usable);
    do {
        p.b = engine::Random::Range(0, usable);
    } while (p.b == p.a);
    do {
        p.c = engine::Random::Range(0, usable);
    } while (p.c == p.a || p.c == p.b);
    return p;
}

int32_t FirstSpread(float progress) {
    return engine::Mathf::RoundToInt(Lerp(2.0f, 6.0f, progress));
}
int32_t SecondSpread(float progress) {
    return engine::Mathf::RoundToInt(Lerp(3.0f, 6.0f, progress));
}

namespace {
// One draw from result - spread .. result + spread - 1 (one wider below than above), clamped.
int32_t DrawNear(int32_t result, int32_t spread, int32_t highest) {
    // Clamping makes the edges likelier: result 1 with spread 3 draws -2..3, and three of those
    // six values end as 0.
    return Clamp(engine::Random::Range(result - spread, result + spread), 0, highest);
}
}  // namespace

int32_t DrawFirstWrong(int32_t result, int32_t maxZ, float progress) {
    const int32_t spread = FirstSpread(progress);
    int32_t w1 = result;
    while (w1 == result) w1 = DrawNear(result, spread, maxZ + 2);
    return w1;
}

int32_t DrawSecondWrong(const Shown& shown, int32_t firstWrong, int32_t maxZ, float progress) {
    const int32_t spread = SecondSpread(progress);
    int32_t w2 = 0;
    if (shown.second == 0 && engine::Random::Range(0, 4) == 0) {
        // This number skips the clamp, so 7+0 can offer 70. For 10+0 it equals the result, and the
        // loop below replaces it.
        w2 = FirstDigitTimesTen(shown.first);
    } else {
        w2 = DrawNear(shown.result, spread, maxZ + 6);
    }
    while (w2 == shown.result || w2 == firstWrong) w2 = DrawNear(shown.result, spread, maxZ + 6);
    return w2;
}

int32_t FirstDigitTimesTen(int32_t n) {
    n = std::max(n, -n);
    while (n >= 10) n /= 10;
    return n * 10;
}

GlobalEnums::enumColorNames DrawAnswerColor() {
    using GlobalEnums::enumColorNames;
    static constexpr enumColorNames kColors[] = {enumColorNames::blue, enumColorNames::red,
                                                 enumColorNames::yellow};
    // The upper bound is left out of the draw and must match the length of kColors.
    return kColors[engine::Random::Range(0, 3)];
}

}  // namespace game::TaskNumbers
