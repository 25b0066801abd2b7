#include "engine/core/mathf.h"
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

TEST(MathfTest, RoundsHalvesToEven) {
    struct Case { float in; int out; };
    for (Case c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0}, Case{-1.5f, -2},
                   Case{2.4f, 2}, Case{2.6f, 3}}) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
    }
}

TEST(MathfTest, HeadingRuleAndNormalisation) {
    EXPECT_NEAR(Mathf::HeadingDegrees({0, 1}), 0, 1e-4);    // straight up: no turn
    EXPECT_NEAR(Mathf::HeadingDegrees({1, 0}), -90, 1e-4);
    EXPECT_NEAR(Mathf::HeadingDegrees({0, -1}), -180, 1e-4);
    EXPECT_NEAR(Mathf::HeadingDegrees({0, 0}), -90, 1e-4);  // atan2(0, 0) = 0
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
    EXPECT_LT(same, 5);
}
