/*
 * Checks the numeric helpers against worked values, and the random generator for its ranges, its
 * repeatability and its exact output. Random draws go through whichever source is current: a world
 * brings its own while it lives, and an idle one serves when there is none. Because that state
 * outlasts a test, each random test seeds or resets before it relies on a sequence.
 */
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;

TEST(MathfTest, RoundsHalvesToEven) {
    struct Case { float in; int out; };
    // A half goes to the even neighbour, so 1.5 and 2.5 both give 2; other values go to the
    // nearest integer.
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{2.4f, 2}, Case{2.6f, 3}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    }
}

TEST(MathfTest, HeadingRuleAndNormalisation) {
    // The heading is atan2(y, x) in degrees minus 90, so (0, -1) gives -90 - 90 = -180.
    EXPECT_NEAR(Mathf::HeadingDegrees({0, 1}), 0, 1e-4);    // straight up: no turn
    EXPECT_NEAR(Mathf::HeadingDegrees({1, 0}), -90, 1e-4);
    EXPECT_NEAR(Mathf::HeadingDegrees({0, -1}), -180, 1e-4);
    EXPECT_NEAR(Mathf::HeadingDegrees({0, 0}), -90, 1e-4);  // atan2(0, 0) = 0
    // Vectors this short become zero instead of being divided by a tiny length; at 0.00002 normal
    // scaling applies again.
    EXPECT_EQ(Mathf::Normalize(Vec2{0.00001f, 0}), Vec2{});
    EXPECT_EQ(Mathf::Normalize(Vec3{0, 0.000005f, 0}), Vec3{});
    EXPECT_NEAR(Mathf::Normalize(Vec2{0.00002f, 0}).x, 1.0f, 1e-5);
    EXPECT_NEAR(Mathf::Normalize(Vec3{3, 4, 0}).y, 0.8f, 1e-6);
}

TEST(MathfTest, LerpClampAndAngles) {
    EXPECT_EQ(Mathf::Lerp(0.f, 10.f, 2.f), 10.f);
    EXPECT_EQ(Mathf::Lerp(0.f, 10.f, -1.f), 0.f);
    EXPECT_EQ(Mathf::LerpUnclamped(0.f, 10.f, 2.f), 20.f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    // From 350 to 10 the short turn is +20, and half of it gives 360. The result is not wrapped
    // back to 0.
    EXPECT_NEAR(Mathf::SlerpZ(350, 10, 0.5f), 360, 1e-4);  // the short way round, through 0
    EXPECT_NEAR(Mathf::SlerpZ(10, 350, 0.5f), 0, 1e-4);
    EXPECT_NEAR(Mathf::DeltaAngle(170, -170), 20, 1e-4);
}

TEST(RandomTest, IntegerRangesExcludeTheUpperBoundAndFloatsIncludeBoth) {
    Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = Random::Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 5000; ++i) {
        const float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random::Seed(7);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 1000));
    Random::Seed(7);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 1000), a[static_cast<size_t>(i)]);
    Random::Seed(8);
    int same = 0;
    for (int i = 0; i < 50; ++i) same += Random::Range(0, 1000) == a[static_cast<size_t>(i)];
    // With 1000 possible values a few chance matches between two seeds are allowed.
    EXPECT_LT(same, 5);
}

namespace {

// Takes raw draws from the current source, moving it on by n.
std::vector<uint32_t> Draws(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::NextU32());
    return out;
}

}  // namespace

// The numbers themselves: recorded games and seeded tests replay only while these stay.
TEST(RandomTest, SeedsDrawTheNumbersTheyAlwaysDrew) {
    // Earlier tests in the same process may have seeded the idle source, so it is put back to its
    // unseeded state first.
    RandomSource::ResetIdle();
    EXPECT_EQ(Draws(2), (std::vector<uint32_t>{355248013u, 41705475u}));  // never seeded
    Random::Seed(5);
    EXPECT_EQ(Draws(3), (std::vector<uint32_t>{2698804557u, 2738557094u, 1428002867u}));
    // Seeded again so the ranged draws start from the same raw numbers. The first is 2698804557 *
    // 100 / 2^32 = 62.8, cut to 62.
    Random::Seed(5);
    std::vector<int> ranged;
    for (int i = 0; i < 6; ++i) ranged.push_back(Random::Range(0, 100));
    EXPECT_EQ(ranged, (std::vector<int>{62, 63, 33, 38, 86, 87}));
    EXPECT_EQ(Random::CurrentSeed(), 5u);
}

TEST(WorldRandom, AnInnerWorldDrawsFromItsOwnSourceAndLeavesTheOuterSequenceAlone) {
    Random::Seed(9);
    // The sequence is recorded first, then the same seed replays it so that slices of it can be
    // compared.
    const std::vector<uint32_t> expected = Draws(8);
    Random::Seed(9);
    World outer;  // seeded before it was made: draws what the seed says
    EXPECT_EQ(Random::CurrentSeed(), 9u);
    EXPECT_EQ(Draws(3), std::vector<uint32_t>(expected.begin(), expected.begin() + 3));
    {
        World inner;  // starts where the outer one is
        EXPECT_EQ(Draws(2), std::vector<uint32_t>(expected.begin() + 3, expected.begin() + 5));
        Random::Seed(1234);
        Draws(10);
        EXPECT_EQ(Random::CurrentSeed(), 1234u);
    }
    // Neither the inner world's draws nor its seed reached the outer world.
    EXPECT_EQ(Random::CurrentSeed(), 9u);
    // The outer world had drawn three numbers, so it resumes at the fourth, which the inner world
    // also drew from its own copy.
    EXPECT_EQ(Draws(5), std::vector<uint32_t>(expected.begin() + 3, expected.end()));
}

TEST(WorldRandom, DrawsCarryOnAfterTheOutermostWorldEnds) {
    Random::Seed(21);
    const std::vector<uint32_t> expected = Draws(6);
    Random::Seed(21);
    {
        World world;
        EXPECT_EQ(Draws(4), std::vector<uint32_t>(expected.begin(), expected.begin() + 4));
    }
    // The ended world hands its place in the sequence back to the idle source: four draws inside,
    // then the fifth and sixth outside.
    EXPECT_EQ(Draws(2), std::vector<uint32_t>(expected.begin() + 4, expected.end()));
    RandomSource::ResetIdle();
    EXPECT_EQ(Random::CurrentSeed(), 0u);
    EXPECT_EQ(Draws(1), std::vector<uint32_t>{355248013u});
}
