// Where rain balloons come in: evenly over the range less the blocked spans.
#include "game/task/rain_lanes.h"

#include <gtest/gtest.h>

using game::RainLanes::Pick;
using game::RainLanes::Span;

namespace {

TEST(RainLanes, PicksEvenlyOverWhatNoSpanBlocks) {
    struct Case {
        const char* what;
        // The spans come in either order, may overlap and may reach past the range, so Pick must
        // not count on sorted or trimmed input.
        std::vector<Span> blocked;
        // `u` is a share of the free length, not of the range. With four units free, 0.5 means two
        // units: one fills the left piece, and the other leads from 0 to 1.
        float u, expected;
    } cases[] = {
        {"nothing blocked: the left end", {}, 0, -3},
        {"nothing blocked: a third of the way", {}, 1.0f / 3, -1},
        {"nothing blocked: the right end", {}, 1, 3},
        {"corners blocked: the left edge of the gap", {{-5, -1}, {1, 5}}, 0, -1},
        {"corners blocked: the middle of the gap", {{1, 5}, {-5, -1}}, 0.5f, 0},
        {"corners blocked: the right edge of the gap", {{-5, -1}, {1, 5}}, 1, 1},
        // Left free: -3..-2 and 0..3, four units in all.
        {"overlapping spans inside: in the left piece", {{-2, -1}, {-1.5f, 0}}, 0.125f, -2.5f},
        {"overlapping spans inside: in the right piece", {{-1.5f, 0}, {-2, -1}}, 0.5f, 1},
        {"u past its ends is held to them", {{-5, -1}, {1, 5}}, 2, 1},
        {"all blocked: the middle", {{-4, 0.5f}, {0, 4}}, 0.9f, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Pick({-3, 3}, c.blocked, c.u), c.expected, 1e-5f) << c.what;
}

TEST(RainLanes, NeverPicksInsideABlockedSpan) {
    const std::vector<Span> blocked = {{-5, -1.2f}, {0.4f, 0.6f}, {1.5f, 5}};
    for (int i = 0; i <= 100; ++i) {
        const float x = Pick({-3, 3}, blocked, i / 100.0f);
        // Strict comparisons, because the edge of a span is still a valid place.
        for (const Span& s : blocked) EXPECT_FALSE(x > s.from && x < s.to) << x;
        // The outer spans cover both ends of the range, leaving -1.2 to 0.4 and 0.6 to 1.5.
        EXPECT_GE(x, -1.2f);
        EXPECT_LE(x, 1.5f);
    }
}

}  // namespace
