#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {
constexpr Ease kAllEases[] = {Ease::Linear, Ease::OutQuad, Ease::InSine, Ease::InOutSine, Ease::InCirc, Ease::InBounce};
}

// The ends are exact and nothing leaves 0..1, whatever share is asked for.
TEST(EaseTest, EndsAreExactAndValuesStayInRange) {
    for (Ease e : kAllEases) {
        EXPECT_EQ(ApplyEase(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(ApplyEase(e, 1.0f), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(ApplyEase(e, -0.5f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(ApplyEase(e, 7.0f), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(ApplyEase(e, std::nanf("")), 0.0f) << static_cast<int>(e);
        for (int i = 0; i <= 1000; ++i) {
            const float v = ApplyEase(e, static_cast<float>(i) / 1000.0f);
            ASSERT_GE(v, 0.0f) << static_cast<int>(e) << " at " << i;
            ASSERT_LE(v, 1.0f) << static_cast<int>(e) << " at " << i;
        }
    }
}

// In-bounce is the out-bounce run backwards: three small hops near the start, each landing back
// on 0, then the climb.
TEST(EaseTest, InBounceHopsBeforeItClimbs) {
    constexpr float d = 2.75f;
    struct Case { float t, expected; };
    for (Case c : {Case{1 - 2.625f / d, 0.015625f}, Case{1 - 2.5f / d, 0}, Case{1 - 2.25f / d, 0.0625f},
                   Case{1 - 2.0f / d, 0}, Case{1 - 1.5f / d, 0.25f}, Case{1 - 1.0f / d, 0}, Case{0.1f, 0.011875f},
                   Case{0.5f, 0.234375f}, Case{0.95f, 0.98109375f}}) {
        EXPECT_NEAR(ApplyEase(Ease::InBounce, c.t), c.expected, 1e-5f) << c.t;
    }
}
