#include "support/recorder.h"

#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using testing_support::RunFrames;

namespace {

class Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
public:
    std::vector<int64_t> firedFrames;
    Routine WaitThenMark(float seconds) {
        co_await Wait(seconds);
        firedFrames.push_back(Time::frameCount());
    }
    Routine Chain() {
        co_await NextFrame();
        firedFrames.push_back(Time::frameCount());
        co_await WaitThenMark(0.5f);  // awaits a routine of its own; continues in the frame it ends
        firedFrames.push_back(-Time::frameCount());
    }
    bool flag = false;
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        firedFrames.push_back(Time::frameCount());
    }
};

}  // namespace

// Waits of the game's design land exactly on their frame at 1/60 s, not one late from drift.
TEST(RoutineTest, WaitsFireOnTheirExactFrame) {
    struct Case { float seconds; int64_t frames; };
    for (Case c : {Case{0.2f, 12}, Case{0.5f, 30}, Case{1.75f, 105}, Case{3.0f, 180}}) {
        World world;
        auto* w = world.CreateObject("W")->AddComponent<Waiter>();
        RunFrames(world, 7);  // start from an arbitrary later frame
        w->StartRoutine(w->WaitThenMark(c.seconds));
        RunFrames(world, static_cast<int>(c.frames) + 5);
        ASSERT_EQ(w->firedFrames.size(), 1u) << c.seconds;
        EXPECT_EQ(w->firedFrames[0], 7 + c.frames) << c.seconds;
    }
}

TEST(RoutineTest, NextFrameNestedRoutineAndWaitUntil) {
    World world;
    auto* w = world.CreateObject("W")->AddComponent<Waiter>();
    w->StartRoutine(w->Chain());
    RunFrames(world, 40);
    EXPECT_EQ(w->firedFrames, (std::vector<int64_t>{1, 31, -31}));
    w->firedFrames.clear();
    w->StartRoutine(w->UntilFlag());
    RunFrames(world, 3);
    EXPECT_TRUE(w->firedFrames.empty());
    w->flag = true;
    RunFrames(world, 1);
    EXPECT_EQ(w->firedFrames, (std::vector<int64_t>{44}));
}

TEST(RoutineTest, NeverResumesAfterOwnerIsRemovedOrDeactivated) {
    World world;
    GameObject* go = world.CreateObject("W");
    auto* w = go->AddComponent<Waiter>();
    w->StartRoutine(w->WaitThenMark(0.1f));
    EXPECT_EQ(world.routineCount(), 1u);
    world.Destroy(go);
    RunFrames(world, 20);  // the owner is gone at the end of the first frame; nothing may resume
    EXPECT_EQ(world.routineCount(), 0u);

    GameObject* other = world.CreateObject("X");
    auto* x = other->AddComponent<Waiter>();
    x->StartRoutine(x->WaitThenMark(0.1f));
    other->SetActive(false);
    other->SetActive(true);
    RunFrames(world, 20);
    EXPECT_TRUE(x->firedFrames.empty());
}

TEST(RoutineTest, GameTimeWaitsFollowTimeScale) {
    World world;
    auto* w = world.CreateObject("W")->AddComponent<Waiter>();
    Time::SetTimeScale(0.5f);
    w->StartRoutine(w->WaitThenMark(0.5f));
    RunFrames(world, 59);
    EXPECT_TRUE(w->firedFrames.empty());
    RunFrames(world, 1);
    EXPECT_EQ(w->firedFrames.size(), 1u);
}

// A sleeping window wakes when the first timed wait falls due: timed waits tell their distance
// in real seconds, a wait for the next frame says now, a condition cannot tell (it counts as due
// within the world's usual longest frame).
TEST(RoutineTest, TheWorldTellsWhenTheFirstWaitFallsDue) {
    World world;
    auto* w = world.CreateObject("W")->AddComponent<Waiter>();
    auto* polling = world.CreateObject("Polling")->AddComponent<Waiter>();
    EXPECT_EQ(world.SecondsUntilDue(), world.maximumDeltaTime()) << "what a Start sets going is not known yet";
    RunFrames(world, 1);
    EXPECT_EQ(world.SecondsUntilDue(), std::numeric_limits<double>::infinity()) << "nothing waits";
    polling->StartRoutine(polling->UntilFlag());
    EXPECT_EQ(world.SecondsUntilDue(), world.maximumDeltaTime()) << "a condition cannot tell";
    polling->StopAllRoutines();
    w->StartRoutine(w->WaitThenMark(1.0f));
    EXPECT_NEAR(world.SecondsUntilDue(), 1.0, 1e-6);
    RunFrames(world, 30);
    EXPECT_NEAR(world.SecondsUntilDue(), 0.5, 1e-6);
    Time::SetTimeScale(0.5f);
    EXPECT_NEAR(world.SecondsUntilDue(), 1.0, 1e-6) << "half speed: twice as long on the clock";
    Time::SetTimeScale(1);
    world.Destroy(world.CreateObject("Doomed"), 0.25f);
    EXPECT_NEAR(world.SecondsUntilDue(), 0.25, 1e-6) << "a delayed destruction counts too";
    w->StartRoutine(w->Chain());
    EXPECT_EQ(world.SecondsUntilDue(), 0) << "a wait for the next frame is due now";
}
