// Each world keeps its own clock: an inner world starts at zero and, when it ends, the outer
// world's time is back where it was.
#include "engine/core/time.h"
#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

void Frames(World& world, int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60);
}

}  // namespace

TEST(WorldClock, AnInnerWorldHasItsOwnClockAndGivesTheOuterOneItsTimeBack) {
    World outer;
    Frames(outer, 30);
    Time::SetTimeScale(0.5f);
    Frames(outer, 30);
    const double outerTime = Time::timeAsDouble();
    EXPECT_NEAR(outerTime, 0.75, 1e-9);
    {
        World inner;
        EXPECT_EQ(Time::timeAsDouble(), 0);
        EXPECT_EQ(Time::frameCount(), 0);
        EXPECT_EQ(Time::timeScale(), 1);
        Frames(inner, 12);
        EXPECT_NEAR(Time::timeAsDouble(), 0.2, 1e-9);
    }
    EXPECT_EQ(Time::timeAsDouble(), outerTime);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Frames(outer, 6);
    EXPECT_NEAR(Time::timeAsDouble(), outerTime + 0.05, 1e-9);
}

TEST(WorldClock, TheLastWorldsTimeStaysReadableAfterItEnds) {
    {
        World world;
        Frames(world, 90);
    }
    EXPECT_NEAR(Time::timeAsDouble(), 1.5, 1e-9);  // what shutdown code reads
    EXPECT_EQ(Time::frameCount(), 90);
    Time::ResetIdleClock();
    EXPECT_EQ(Time::timeAsDouble(), 0);
    World next;
    EXPECT_EQ(Time::frameCount(), 0);
}
