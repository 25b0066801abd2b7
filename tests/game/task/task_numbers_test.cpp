// The draws of a task, over thousands of seeded levels for every range and both operations.
#include "game/task/task_numbers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/random.h"
#include "game/core/global_structures.h"

using game::GlobalEnums::enumColorNames;
using game::GlobalStructures::MaxMinTaskValues;
using namespace game::TaskNumbers;

namespace {

struct Range {
    const char* name;
    MaxMinTaskValues values;
};
// The game state's default ranges (the addition and subtraction levels share them).
const Range kRanges[] = {
    {"10", {10, 5, 6, 0}}, {"20", {20, 14, 15, 8}}, {"50", {50, 32, 38, 17}}, {"100", {100, 70, 65, 35}}};

// What a run of tasks showed, for the checks that need many draws.
struct Seen {
    std::set<int32_t> firstOffsets, secondOffsets;  // wrong - result, where no clamp applied
    std::map<int32_t, int> places;
    std::map<enumColorNames, int> colors;
};

void CheckOneTask(bool add, Limits limits, float progress, int32_t previousX, int32_t x, int32_t y,
                  Seen& seen, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_NE(x, previousX);
    ASSERT_GE(x, 0);
    ASSERT_LE(x, limits.maxZ - 1);
    ASSERT_GE(y, 0);
    ASSERT_LE(y, limits.maxZ - 1);
    ASSERT_GE(x + y, limits.minZ);
    ASSERT_LE(x + y, limits.maxZ);
    const Shown shown = ShownNumbers(add, x, y);
    if (add) {
        EXPECT_EQ(shown.first, x);
        EXPECT_EQ(shown.second, y);
        EXPECT_EQ(shown.result, x + y);
    } else {
        EXPECT_EQ(shown.first, x + y);
        EXPECT_EQ(shown.second, x);
        EXPECT_EQ(shown.result, y);
        EXPECT_GE(shown.result, 0);
    }

    const Places p = DrawPlaces(8);
    EXPECT_TRUE(p.a != p.b && p.a != p.c && p.b != p.c);
    for (int32_t place : {p.a, p.b, p.c}) ++seen.places[place];

    const int32_t w1 = DrawFirstWrong(shown.result, limits.maxZ, progress);
    const int32_t w2 = DrawSecondWrong(shown, w1, limits.maxZ, progress);
    EXPECT_NE(w1, shown.result);
    EXPECT_NE(w2, shown.result);
    EXPECT_NE(w2, w1);
    EXPECT_GE(w1, 0);
    EXPECT_LE(w1, limits.maxZ + 2);
    EXPECT_GE(w2, 0);
    // Only the times-ten balloon of a task with 0 may lie above maxZ + 6.
    const bool offered = shown.second == 0 && w2 == FirstDigitTimesTen(shown.first);
    if (!offered) {
        EXPECT_LE(w2, limits.maxZ + 6);
    }
    // Away from both clamps the offsets show the draw's own width.
    if (shown.result - 6 > 0 && shown.result + 6 < limits.maxZ) {
        seen.firstOffsets.insert(w1 - shown.result);
        if (!offered) seen.secondOffsets.insert(w2 - shown.result);
    }
    ++seen.colors[DrawAnswerColor()];
}

}  // namespace

TEST(TaskNumbersTest, ProgressAndLimitsFollowTheBirdsAtHome) {
    EXPECT_FLOAT_EQ(LevelProgress(0), 0.0f);
    EXPECT_FLOAT_EQ(LevelProgress(1), 0.5f);
    EXPECT_FLOAT_EQ(LevelProgress(2), 1.0f);
    EXPECT_FLOAT_EQ(LevelProgress(3), 1.0f);
    struct Case {
        MaxMinTaskValues values;
        int32_t birds, minZ, maxZ;
    };
    const Case cases[] = {
        {{10, 5, 6, 0}, 0, 0, 5},       {{10, 5, 6, 0}, 1, 3, 8},
        {{10, 5, 6, 0}, 2, 6, 10},      {{10, 5, 6, 0}, 3, 6, 10},
        {{20, 14, 15, 8}, 0, 8, 14},    {{20, 14, 15, 8}, 2, 15, 20},
        {{50, 32, 38, 17}, 1, 27, 41},  // 27.5 rounds down, 41 exactly
        {{100, 70, 65, 35}, 1, 50, 85}, {{100, 70, 65, 35}, 2, 65, 100},
        {{9, 4, 5, 1}, 1, 3, 7},  // 6.5 rounds up, 3 exactly
    };
    for (const Case& c : cases) {
        const Limits limits = LimitsFor(c.values, LevelProgress(c.birds));
        EXPECT_EQ(limits.minZ, c.minZ) << c.values.MaxMaxValue << " with " << c.birds << " birds";
        EXPECT_EQ(limits.maxZ, c.maxZ) << c.values.MaxMaxValue << " with " << c.birds << " birds";
    }
}

TEST(TaskNumbersTest, SpreadsOfTheWrongNumbersRoundHalvesToEven) {
    EXPECT_EQ(FirstSpread(0), 2);
    EXPECT_EQ(FirstSpread(0.5f), 4);
    EXPECT_EQ(FirstSpread(1), 6);
    EXPECT_EQ(SecondSpread(0), 3);
    EXPECT_EQ(SecondSpread(0.5f), 4);  // 4.5
    EXPECT_EQ(SecondSpread(1), 6);
}

TEST(TaskNumbersTest, FirstDigitTimesTen) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {7, 70},  {9, 90},  {15, 10},
                                                 {50, 50}, {99, 90}, {100, 10}};
    for (auto [n, expected] : cases) EXPECT_EQ(FirstDigitTimesTen(n), expected) << n;
}

TEST(TaskNumbersTest, DrawsThatCannotSucceedAreNamed) {
    struct Case {
        Limits limits;
        size_t waypoints;
        const char* mentions;  // nullptr: a task can be drawn
    };
    const Case cases[] = {
        {{0, 5}, 4, nullptr},
        {{0, 2}, 4, nullptr},
        {{0, 1}, 8, "maxZ is 1"},
        {{0, 0}, 8, "maxZ is 0"},
        {{5, 5}, 8, "minZ"},
        {{7, 5}, 8, "minZ is 7"},
        {{0, 5}, 3, "waypointsTransformList has 3"},
        {{0, 5}, 0, "waypointsTransformList has 0"},
    };
    for (const Case& c : cases) {
        const std::string why = WhyNoTask(c.limits, c.waypoints);
        if (!c.mentions) {
            EXPECT_EQ(why, "") << c.limits.minZ << ".." << c.limits.maxZ;
        } else {
            EXPECT_NE(why.find(c.mentions), std::string::npos) << why;
        }
    }
}

// A level's worth of tasks (x carried over from task to task, starting at 0) for each range,
// both operations and every number of birds at home, under many seeds.
TEST(TaskNumbersTest, ThousandsOfSeededTasksKeepEveryRule) {
    Seen seen[3];  // by birds at home 0, 1, 2
    int tasks = 0;
    for (const Range& range : kRanges) {
        for (bool add : {true, false}) {
            for (int32_t birds = 0; birds <= 3; ++birds) {
                const float progress = LevelProgress(birds);
                const Limits limits = LimitsFor(range.values, progress);
                ASSERT_EQ(WhyNoTask(limits, 8), "");
                for (uint64_t seed = 1; seed <= 40; ++seed) {
                    engine::Random::Seed(seed * 7919 + birds);
                    int32_t previousX = 0;
                    for (int task = 0; task < 25; ++task) {
                        const int32_t x = DrawX(previousX, limits.maxZ);
                        if (task == 0) {
                            ASSERT_NE(x, 0);
                        }
                        const int32_t y = DrawY(x, limits);
                        CheckOneTask(add, limits, progress, previousX, x, y, seen[std::min(birds, 2)],
                                     std::string(range.name) + (add ? "+" : "-") + " birds " +
                                         std::to_string(birds) + " seed " + std::to_string(seed));
                        previousX = x;
                        ++tasks;
                    }
                }
            }
        }
    }
    EXPECT_GT(tasks, 5000);

    // The first wrong number comes from 2 below to 1 above (0 birds) ... 6 below to 5 above (2+).
    EXPECT_EQ(seen[0].firstOffsets, (std::set<int32_t>{-2, -1, 1}));
    EXPECT_EQ(seen[1].firstOffsets, (std::set<int32_t>{-4, -3, -2, -1, 1, 2, 3}));
    EXPECT_EQ(seen[2].firstOffsets, (std::set<int32_t>{-6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5}));
    EXPECT_EQ(*seen[0].secondOffsets.begin(), -3);
    EXPECT_EQ(*seen[0].secondOffsets.rbegin(), 2);
    EXPECT_EQ(*seen[1].secondOffsets.begin(), -4);
    EXPECT_EQ(*seen[1].secondOffsets.rbegin(), 3);
    EXPECT_EQ(*seen[2].secondOffsets.begin(), -6);
    EXPECT_EQ(*seen[2].secondOffsets.rbegin(), 5);

    for (const Seen& s : seen) {
        // Eight waypoints: the places are 0..6, the last one (7) never.
        EXPECT_EQ(s.places.size(), 7u);
        EXPECT_EQ(s.places.count(7), 0u);
        EXPECT_EQ(s.colors.size(), 3u);
        for (auto [color, count] : s.colors)
            EXPECT_TRUE(color == enumColorNames::blue || color == enumColorNames::red ||
                        color == enumColorNames::yellow);
    }
}

// One task in four whose second number is 0 offers the first digit of the first number times
// ten, when that value is free (not the result and not the first wrong number).
TEST(TaskNumbersTest, TasksWithZeroOfferTheTimesTenBalloonAboutOneTimeInFour) {
    int possible = 0, offered = 0;
    engine::Random::Seed(2024);
    for (int i = 0; i < 8000; ++i) {
        const int32_t first = engine::Random::Range(1, 10);  // 1..9: ten times it is never the result
        const Shown shown{first, 0, first};
        const int32_t w1 = DrawFirstWrong(shown.result, 10, 0);
        const int32_t w2 = DrawSecondWrong(shown, w1, 10, 0);
        ASSERT_NE(w2, shown.result);
        ASSERT_NE(w2, w1);
        ++possible;
        if (w2 == first * 10)
            ++offered;
        else
            ASSERT_LE(w2, 16);
    }
    EXPECT_NEAR(static_cast<double>(offered) / possible, 0.25, 0.02);
}

// Results at the bottom of the range: the draws below 0 are clamped to 0, which is never the
// result's neighbour twice, so both wrong numbers still differ.
TEST(TaskNumbersTest, ClampsKeepWrongNumbersAtOrAboveZeroAndNearTheTop) {
    engine::Random::Seed(99);
    std::set<int32_t> firstFromZero, firstFromTop;
    for (int i = 0; i < 3000; ++i) {
        const int32_t w1 = DrawFirstWrong(0, 5, 1);
        firstFromZero.insert(w1);
        const Shown shown{0, 0, 0};
        const int32_t w2 = DrawSecondWrong(shown, w1, 5, 1);
        EXPECT_GE(w2, 0);
        EXPECT_NE(w2, 0);
        EXPECT_NE(w2, w1);
        firstFromTop.insert(DrawFirstWrong(10, 10, 1));
    }
    // From 0 with a spread of 6: -6..5 clamped to 0..7 and never 0 itself.
    EXPECT_EQ(firstFromZero, (std::set<int32_t>{1, 2, 3, 4, 5}));
    // From 10 in a range up to 10: up to 15, clamped to 12.
    EXPECT_EQ(*firstFromTop.rbegin(), 12);
    EXPECT_EQ(*firstFromTop.begin(), 4);
}
