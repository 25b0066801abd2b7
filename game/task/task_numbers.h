// The numbers of one task, drawn from the engine's random source in the order the level uses
// them: the two numbers of the sum, the three places of the balloons, the two wrong numbers and
// the balloon colours. Kept apart from the level controller so that the rules can be checked
// over thousands of seeded draws without a scene.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/global_enums.h"
#include "game/core/global_structures.h"

namespace game::TaskNumbers {

// The bounds of a task's result (an addition's sum, a subtraction's first number).
struct Limits {
    int32_t minZ = 0;
    int32_t maxZ = 0;
};

// Birds at home mapped from 0..2 onto 0..1: 0, 0.5, 1, 1 for 0, 1, 2, 3 birds.
float LevelProgress(int32_t birdsinHouse);
// The upper bound moves from MaxMinValue to MaxMaxValue (rounded up), the lower one from
// MinMinValue to MinMaxValue (rounded down).
Limits LimitsFor(const GlobalStructures::MaxMinTaskValues& values, float progress);

// Why no task can be drawn with these bounds and this many balloon places ("" when one can).
// Each cause would otherwise make a draw repeat for ever.
std::string WhyNoTask(Limits limits, size_t waypointCount);

// x from 0..maxZ-1, different from the previous task's x (which starts at 0, so the first
// task never has x = 0). Needs maxZ >= 2.
int32_t DrawX(int32_t previousX, int32_t maxZ);
// y from 0..maxZ-1 with minZ <= x + y <= maxZ. Needs minZ <= maxZ - 1 (so that x = 0 has a y).
int32_t DrawY(int32_t x, Limits limits);

// The numbers as the child sees them: x + y = z, or, for a subtraction, z - x = y.
struct Shown {
    int32_t first = 0;
    int32_t second = 0;
    int32_t result = 0;
};
Shown ShownNumbers(bool add, int32_t x, int32_t y);

// Three different waypoint indices from 0..n-2: the last waypoint is never used. Needs n >= 4.
struct Places {
    int32_t a = 0, b = 0, c = 0;
};
Places DrawPlaces(size_t waypointCount);

// Half-widths of the wrong numbers' draws: 2, 4, 6 and 3, 4, 6 for 0, 1, 2 birds home.
int32_t FirstSpread(float progress);
int32_t SecondSpread(float progress);
// Near the result, within 0..maxZ+2, never the result.
int32_t DrawFirstWrong(int32_t result, int32_t maxZ, float progress);
// Near the result, within 0..maxZ+6, never the result or the first wrong number. A task whose
// second number is 0 (n+0=) offers, one time in four, the first digit of n times ten.
int32_t DrawSecondWrong(const Shown& shown, int32_t firstWrong, int32_t maxZ, float progress);
// 7 -> 70, 15 -> 10, 100 -> 10, 0 -> 0.
int32_t FirstDigitTimesTen(int32_t n);

// Blue, red or yellow, each equally likely.
GlobalEnums::enumColorNames DrawAnswerColor();

}  // namespace game::TaskNumbers
