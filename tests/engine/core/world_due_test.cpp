// When the world next needs a frame, and how one long frame stands for the short ones it
// replaces: a quiet window sleeps on these answers, so a wrong one makes a timer late or the
// game's clock fall behind.
#include "support/recorder.h"

#include "engine/core/time.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::Recorder;
using testing_support::RunFrames;

namespace {

// Counts time in Update and says when it is next due (`answer`; nullopt: cannot tell).
class Timed : public Component {
    ENGINE_COMPONENT(Timed)
public:
    std::optional<double> answer;
    void Update() override {}
    std::optional<double> SecondsUntilDue() const override { return answer; }
};

// No per-frame hook of its own: it cannot count time, so it is never asked (its answer would
// keep the window awake).
class Still : public Component {
    ENGINE_COMPONENT(Still)
public:
    std::optional<double> SecondsUntilDue() const override { return 0.0; }
};

struct PhaseThatCannotTell : WorldSystem {
    void OnAfterUpdate() override {}
};
struct NoPhases : WorldSystem {
    std::optional<double> SecondsUntilDue() const override { return 0.0; }
};
struct PhaseDueInTwoSeconds : WorldSystem {
    void OnFrameEnd() override {}
    std::optional<double> SecondsUntilDue() const override { return 2.0; }
};

Timed* AddTimed(World& world, std::optional<double> answer) {
    auto* t = world.CreateObject("Timer")->AddComponent<Timed>();
    t->answer = answer;
    return t;
}

}  // namespace

TEST(WorldDueTest, OnlyWhatCountsTimeIsAskedAndWhatCannotTellKeepsTheLongestFrame) {
    struct Case {
        const char* what;
        std::function<void(World&)> make;
        double due;
        size_t cannotTell;
    } cases[] = {
        {"nothing", [](World&) {}, kNeverDue, 0},
        {"a timer due in 0.5 s", [](World& w) { AddTimed(w, 0.5); }, 0.5, 0},
        {"the first of two timers", [](World& w) { AddTimed(w, 3.0); AddTimed(w, 0.25); }, 0.25, 0},
        {"a timer with nothing to wait for", [](World& w) { AddTimed(w, kNeverDue); }, kNeverDue, 0},
        {"an Update that does not say", [](World& w) { w.CreateObject("R")->AddComponent<Recorder>(); }, 0.1, 1},
        {"a timer that cannot tell", [](World& w) { AddTimed(w, std::nullopt); }, 0.1, 1},
        {"a component without a per-frame hook", [](World& w) { w.CreateObject("S")->AddComponent<Still>(); },
         kNeverDue, 0},
        {"a disabled timer", [](World& w) { AddTimed(w, 0.0)->SetEnabled(false); }, kNeverDue, 0},
        {"a timer on an inactive object", [](World& w) { AddTimed(w, 0.0)->gameObject()->SetActive(false); },
         kNeverDue, 0},
        {"a system phase that does not say", [](World& w) { w.System<PhaseThatCannotTell>(); }, 0.1, 1},
        {"a system without phases", [](World& w) { w.System<NoPhases>(); }, kNeverDue, 0},
        {"a system due in 2 s beside a timer due in 3 s",
         [](World& w) {
             w.System<PhaseDueInTwoSeconds>();
             AddTimed(w, 3.0);
         },
         2.0, 0},
    };
    for (const Case& c : cases) {
        World world;
        c.make(world);
        RunFrames(world, 1);  // everything started
        std::vector<std::string> cannotTell;
        EXPECT_EQ(world.SecondsUntilDue(&cannotTell), c.due) << c.what;
        EXPECT_EQ(cannotTell.size(), c.cannotTell) << c.what;
    }
}

TEST(WorldDueTest, WhatHasNotStartedYetCannotTellAndIsNamed) {
    World world;
    AddTimed(world, kNeverDue);
    std::vector<std::string> cannotTell;
    EXPECT_EQ(world.SecondsUntilDue(&cannotTell), world.maximumDeltaTime());
    ASSERT_EQ(cannotTell.size(), 1u);
    EXPECT_EQ(cannotTell[0], "Timed on Timer (not started)");
    RunFrames(world, 1);
    EXPECT_EQ(world.SecondsUntilDue(), kNeverDue);
}

// One allowed long frame gives the same game time, fixed time and fixed steps as the frames of
// at most the longest frame it stands for; without the allowance a frame is still cut short.
TEST(WorldDueTest, ALongFrameKeepsGameTimeAndFixedStepsOfTheShortFramesItReplaces) {
    struct Case {
        const char* what;
        double frame;
        double allowed;  // 0: none
        double time;
        int fixedSteps;
    } cases[] = {
        {"an ordinary frame", 0.05, 0, 0.05, 2},
        {"a stall is cut to the longest frame", 1.5, 0, 0.1, 5},
        {"an allowed long frame", 1.5, 1.6, 1.5, 75},
        {"an allowed long frame past its allowance is cut there", 2.0, 1.6, 1.6, 80},
    };
    for (const Case& c : cases) {
        World world;
        auto* r = world.CreateObject("R")->AddComponent<Recorder>();
        if (c.allowed > 0) world.AllowLongerFrame(c.allowed);
        world.Frame(c.frame);
        EXPECT_NEAR(Time::timeAsDouble(), c.time, 1e-9) << c.what;
        EXPECT_NEAR(Time::fixedTime(), 0.02 * c.fixedSteps, 1e-6) << c.what;
        EXPECT_EQ(r->fixedUpdates, c.fixedSteps) << c.what;
        world.Frame(1.5);
        EXPECT_NEAR(Time::timeAsDouble(), c.time + 0.1, 1e-9) << c.what << ": the allowance is for one frame only";
    }
}
