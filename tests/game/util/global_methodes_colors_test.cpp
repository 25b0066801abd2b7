/*
 * Checks the colour helpers: the table from enum value to colour, the random choice of a balloon
 * colour, and the averaging of colours. The random choice is tested in two layers, first as a
 * plain function of a seed and then through the call that takes its seed from the millisecond
 * counter and the run seed. The second layer needs a world whose frames advance the time.
 */
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/util/global_methodes.h"
#include "support/recorder.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;
using engine::Color;
using GlobalEnums::enumColorNames;

TEST(GlobalMethodesColors, EveryValueHasAColour) {
    // The table goes past the named values on purpose: 42 and -2 have no colour of their own and
    // give opaque white. Two entries are not opaque: -1 is white at alpha 0.4 and 0 is white at
    // alpha 0.
    const std::pair<int32_t, Color> cases[] = {
        {-1, {1, 1, 1, 0.4f}},      {0, {1, 1, 1, 0}},   {1, {0.5f, 0.5f, 0.5f, 1}},
        {2, {1, 1, 1, 1}},          {3, {0, 1, 0, 1}},   {4, {0, 0, 1, 1}},
        {5, {1, 0.92156863f, 0.015686275f, 1}},          {6, {1, 0, 0, 1}},
        {7, {1, 0.5f, 0, 1}},       {8, {1, 1, 1, 1}},   {9, {0, 0, 0, 1}},
        {10, {1, 0, 1, 1}},         {11, {1, 1, 1, 1}},  {42, {1, 1, 1, 1}},
        {-2, {1, 1, 1, 1}},
    };
    for (auto& [value, expected] : cases) {
        const Color c = GlobalMethodes::GetColorFromEnumColorName(value);
        EXPECT_FLOAT_EQ(c.r, expected.r) << value;
        EXPECT_FLOAT_EQ(c.g, expected.g) << value;
        EXPECT_FLOAT_EQ(c.b, expected.b) << value;
        EXPECT_FLOAT_EQ(c.a, expected.a) << value;
    }
    EXPECT_EQ(GlobalMethodes::GetColorFromEnumColorName(enumColorNames::red), Color(1, 0, 0, 1));
}

TEST(GlobalMethodesColors, RandomBalloonColoursAreTheSixCandidatesOnly) {
    const std::set<enumColorNames> six = {enumColorNames::blue,  enumColorNames::red,    enumColorNames::yellow,
                                          enumColorNames::green, enumColorNames::orange, enumColorNames::magenta};
    std::map<enumColorNames, int> seen;
    // Six thousand consecutive seeds give a fixed set of draws, so the bounds of 800 and 1200
    // cannot fail by chance from one run to the next.
    for (uint64_t seed = 0; seed < 6000; ++seed) ++seen[GlobalMethodes::RandomColorEnumFromSeed(seed)];
    // Six different colours, each one a member of the candidates, means that none is missing and
    // none is foreign.
    ASSERT_EQ(seen.size(), 6u);
    for (auto& [colour, n] : seen) {
        EXPECT_TRUE(six.count(colour)) << static_cast<int>(colour);
        EXPECT_GT(n, 800) << static_cast<int>(colour);  // roughly uniform: 1000 each expected
        EXPECT_LT(n, 1200) << static_cast<int>(colour);
    }
}

TEST(GlobalMethodesColors, TheDrawFollowsTheMillisecondCounter) {
    engine::World world;
    std::set<enumColorNames> seen;
    for (int frame = 0; frame < 300; ++frame) {  // calls 16 ms apart
        world.Frame(1 / 60.0f);
        const enumColorNames a = GlobalMethodes::GetRandomColorEnum();
        // Two calls with no frame between them must agree, so several objects coloured in the same
        // instant get the same colour.
        EXPECT_EQ(GlobalMethodes::GetRandomColorEnum(), a);  // the same millisecond, the same colour
        seen.insert(a);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_FALSE(seen.count(enumColorNames::gray) || seen.count(enumColorNames::white) ||
                 seen.count(enumColorNames::black) || seen.count(enumColorNames::transparent));
}

TEST(GlobalMethodesColors, TheRunSeedChangesAndReplaysTheColours) {
    // Each run seeds first and then plays the same 40 frames in a new world, which leaves the seed
    // as the one input that differs.
    auto coloursOfRun = [](uint64_t seed) {
        engine::Random::Seed(seed);
        engine::World world;
        std::vector<enumColorNames> colours;
        for (int frame = 0; frame < 40; ++frame) {
            world.Frame(1 / 60.0f);
            colours.push_back(GlobalMethodes::GetRandomColorEnum());
        }
        return colours;
    };
    const auto first = coloursOfRun(7);
    EXPECT_EQ(coloursOfRun(7), first);
    EXPECT_NE(coloursOfRun(8), first);
}

TEST(GlobalMethodesColors, CombineAverages) {
    EXPECT_EQ(GlobalMethodes::CombineColors({{0.2f, 0.4f, 0.6f, 0.8f}}), Color(0.2f, 0.4f, 0.6f, 0.8f));
    EXPECT_EQ(GlobalMethodes::CombineColors({{1, 0, 0, 1}, {0, 0, 1, 1}}), Color(0.5f, 0, 0.5f, 1));
    // Each channel is averaged by itself, alpha included: here alpha is (0 + 1 + 0.5) / 3 = 0.5,
    // and red comes to the same.
    EXPECT_EQ(GlobalMethodes::CombineColors({{1, 1, 1, 0}, {0, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}}),
              Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(GlobalMethodes::CombineColors({}), Color(0, 0, 0, 0));  // no NaN for an empty list
}
