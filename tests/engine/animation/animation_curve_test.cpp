/*
 * Checks what number and text curves give before, between, at and after their keys. Number curves
 * run in straight lines while text curves step, and both accept keys in any order and hold their
 * end values outside them.
 */
#include "engine/animation/animation_curve.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(AnimationCurve, LinearBetweenKeysAndHeldOutside) {
    AnimationCurve curve;
    curve.AddKey(2, 0);  // out of order on purpose
    curve.AddKey(0, 0);
    curve.AddKey(1, 10);
    // 1.5 lies halfway down from (1, 10) to (2, 0), hence 5.
    const std::pair<float, float> cases[] = {
        {-1, 0}, {0, 0}, {0.25f, 2.5f}, {1, 10}, {1.5f, 5}, {2, 0}, {3, 0},
    };
    for (const auto& [t, v] : cases) {
        SCOPED_TRACE(t);
        EXPECT_FLOAT_EQ(curve.Evaluate(t), v);
    }
    EXPECT_FLOAT_EQ(curve.duration(), 2);
}

TEST(AnimationCurve, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    AnimationCurve single;
    single.AddKey(0.5f, 7);
    for (float t : {-1.0f, 0.5f, 9.0f}) EXPECT_FLOAT_EQ(single.Evaluate(t), 7);
    // A key at the time of another replaces it rather than making a step of zero width.
    AnimationCurve replaced = AnimationCurve::Linear(0, 0, 1, 1);
    replaced.AddKey(1, 4);
    EXPECT_EQ(replaced.keys().size(), 2u);
    // The line now climbs to 4 over one second, so its middle is 2.
    EXPECT_FLOAT_EQ(replaced.Evaluate(0.5f), 2);
}

TEST(TextCurve, StepsFromKeyToKey) {
    TextCurve frames;
    frames.AddKey(0.5f, "b.svg");
    frames.AddKey(0, "a.svg");
    frames.AddKey(1, "c.svg");
    const std::pair<float, const char*> cases[] = {
        {-1, "a.svg"}, {0, "a.svg"}, {0.49f, "a.svg"}, {0.5f, "b.svg"}, {0.99f, "b.svg"}, {1, "c.svg"}, {5, "c.svg"},
    };
    for (const auto& [t, v] : cases) {
        SCOPED_TRACE(t);
        ASSERT_NE(frames.Evaluate(t), nullptr);
        EXPECT_EQ(*frames.Evaluate(t), v);
    }
    // With no keys there is no text to point at, so callers must check for null before reading the
    // result.
    EXPECT_EQ(TextCurve().Evaluate(0), nullptr);
}

}  // namespace
