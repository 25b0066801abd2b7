// Gentle mode in the real task scene: the counting aid's dots under the sum (ranges 10 and 20
// only, while the task stands), and no time limit (the sun sets, the task waits for the child).
#include "level_run.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/core/game_state.h"
#include "game/task/counting_aid.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/timer_sun_script.h"

#include <gtest/gtest.h>

using game::CountingAid;
using game::TaskManagerAddBirds;
using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

namespace {

// Dots stand in groups of five. A sum joins its two numbers with a plus, and a zero first number
// leaves nothing before it. A difference draws the first number only, with the last ones hollow
// for what is taken away: 20 - 13 gives 7 filled and then 13 hollow, so the second group is mixed,
// two filled and three hollow.
TEST(CountingAidPattern, DotsForATableOfSums) {
    struct Case {
        game::TaskNumbers::Shown shown;
        bool add;
        const char* pattern;
        // Expected number of text lines: one up to 7 dots in this table, two for 12 + 6 and 20 -
        // 13, three for 10 + 10.
        int lines;
    } cases[] = {
        {{3, 4, 7}, true, "●●● + ●●●●", 1},
        {{7, 2, 5}, false, "●●●●● ○○", 1},  // seven, two of them taken away
        {{0, 5, 5}, true, " + ●●●●●", 1},
        {{5, 0, 5}, false, "●●●●●", 1},
        {{6, 6, 0}, false, "○○○○○ ○", 1},
        {{12, 6, 18}, true, "●●●●● ●●●●● ●● + ●●●●● ●", 2},
        {{20, 13, 7}, false, "●●●●● ●●○○○ ○○○○○ ○○○○○", 2},
        {{10, 10, 20}, true, "●●●●● ●●●●● + ●●●●● ●●●●●", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(CountingAid::Pattern(c.shown, c.add), c.pattern);
        EXPECT_EQ(CountingAid::Lines(c.shown, c.add), c.lines);
    }
}

// Each test calls Open first, then switches the gentle settings itself and posts NewTask. No
// built-in player runs, so a task is answered only when the test posts the answer.
class GentleMode : public ::testing::Test {
protected:
    // The message chooses the kind of sum and its range, and the scene has to match it: a
    // subtraction message needs the subtraction scene.
    void Open(const char* screenMessage, const char* scene = "LevelTaskAdd") {
        LevelRunSettings s;
        s.screenMessage = screenMessage;
        s.levelScene = scene;
        s.player = false;
        session = std::make_unique<LevelSession>(s);
        ASSERT_TRUE(session->RunUntilLevel());
        level = session->world().FindObjectOfType<TaskManagerAddBirds>();
        ASSERT_NE(level, nullptr);
        aid = level->GetComponent<CountingAid>();
        ASSERT_NE(aid, nullptr);
    }
    void RunFor(double seconds) {
        // Game time, with a tiny tolerance so that rounding in the summed frame times does not
        // cost an extra frame.
        const double until = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < until - 1e-9) session->Frame();
    }
    // Gives 0 while the row is not made or is hidden. Objects waiting to be destroyed are still
    // among the children, so they are left out; otherwise old and new dots would be counted
    // together.
    int Children(const char* name) const {
        int n = 0;
        if (!aid->row() || !aid->row()->activeInHierarchy()) return 0;
        for (engine::Transform* child : aid->row()->transform().children())
            if (child->gameObject()->name() == name && !child->gameObject()->destroyPending()) ++n;
        return n;
    }
    // Counts over the whole session and whatever the event's mode, so an expected 0 means the clip
    // does not appear in the trace at all.
    int Sounds(const std::string& clip) const {
        int n = 0;
        for (const auto& e : session->events())
            if (e["ev"] == "sound" && e["clip"] == clip) ++n;
        return n;
    }

    // Also counts from the session's first recorded event, not from the latest task.
    int Posts(const std::string& name) const {
        int n = 0;
        for (const auto& e : session->events())
            if (e["ev"] == "post" && e["name"] == name) ++n;
        return n;
    }

    // Owns the world in which level and aid live, so both pointers are good only after Open and as
    // long as the session exists.
    std::unique_ptr<LevelSession> session;
    TaskManagerAddBirds* level = nullptr;
    CountingAid* aid = nullptr;
};

TEST_F(GentleMode, TheCountingAidShowsTheSumsDotsWhileTheTaskStands) {
    Open("ScreenToTaskAdd20");
    EXPECT_FALSE(game::GameState::Instance->countingAid) << "off by default";
    session->world().bus().Post(nullptr, "NewTask");
    RunFor(0.1);
    EXPECT_EQ(aid->row(), nullptr) << "nothing while off";

    game::GameState::Instance->countingAid = true;
    for (int task = 0; task < 4; ++task) {
        RunFor(0.1);
        // Read again in each round, because every new task brings its own numbers.
        const auto shown = level->ShownNumbers();
        SCOPED_TRACE(std::to_string(shown.first) + "+" + std::to_string(shown.second));
        EXPECT_EQ(aid->shownPattern(), CountingAid::Pattern(shown, true));
        // Both numbers of a sum are drawn filled, so 12 + 6 must give 18 dots beside the single
        // plus.
        EXPECT_EQ(Children("Dot"), shown.first + shown.second);
        EXPECT_EQ(Children("Plus"), 1);
        // Made once for the sum, not again every frame.
        ASSERT_FALSE(aid->row()->transform().children().empty());
        // A Ref reads as null once its object is destroyed, which a raw pointer could not show. If
        // the row were rebuilt, this first dot would be gone after the wait.
        const engine::Ref<engine::GameObject> first = aid->row()->transform().children().front()->gameObject();
        RunFor(0.2);
        EXPECT_NE(first.get(), nullptr) << "the dots were made again";
        // Answered: gone during the result time, back with the next sum.
        game::GameState::Instance->BaloonFreeToClick = false;
        // Stands in for a press on the right balloon, with the click flag cleared beforehand.
        session->world().bus().Post(nullptr, "RightAnswer");
        RunFor(0.1);
        EXPECT_EQ(Children("Dot"), 0);
        // With the 0.1 s before it and the 0.1 s that opens the next round, this passes the result
        // time, so the next sum is standing when it is read.
        RunFor(level->timeShowResult);
    }
}

TEST_F(GentleMode, TheCountingAidIsOnlyForTheSmallRanges) {
    Open("ScreenToTaskSub50", "LevelTaskSub");
    game::GameState::Instance->countingAid = true;
    session->world().bus().Post(nullptr, "NewTask");
    RunFor(0.5);
    // The setting is on and the task has stood for half a second, yet the row was not even
    // created.
    EXPECT_EQ(aid->row(), nullptr);
    EXPECT_EQ(aid->shownPattern(), "");
}

TEST_F(GentleMode, WithNoTimeLimitTheTaskWaitsAtTheHorizonForTheAnswer) {
    Open("ScreenToTaskAdd20");
    game::GameState::Instance->noTimeLimit = true;
    session->world().bus().Post(nullptr, "NewTask");
    // Kept to show that the wait leaves the parrot on its branch and that the answer then moves it
    // by exactly one.
    const int branch = level->parrotPositionBranch;
    RunFor(level->timerTaskMax + 5);  // the sun has set five seconds ago
    EXPECT_EQ(level->taskStatus, TaskManagerAddBirds::kTaskRunning);
    // Compared exactly: the timer must stop at zero and not run on below it during the extra five
    // seconds.
    EXPECT_EQ(level->timerTask, 0.0f);
    ASSERT_NE(level->timerSunScript, nullptr);
    ASSERT_TRUE(level->timerSunScript->sun);
    const engine::Vec3 sun = level->timerSunScript->sun->transform().position();
    EXPECT_NEAR(sun.x, level->timerSunScript->endPos.x, 1e-3);
    EXPECT_NEAR(sun.y, level->timerSunScript->endPos.y, 1e-3);
    EXPECT_EQ(level->missedTasksInLevel, 0) << "no timeout penalty";
    EXPECT_EQ(level->parrotPositionBranch, branch);
    EXPECT_EQ(Sounds("audio/warning.ogg"), 0);

    // Answered after the sun has set: a first-try right answer as any other.
    game::GameState::Instance->BaloonFreeToClick = false;
    session->world().bus().Post(nullptr, "RightAnswer");
    // Checked with no frame in between, so the level has to handle the answer within the Post call
    // itself.
    EXPECT_EQ(Posts("SetScoreToMenu"), 1);
    EXPECT_EQ(level->parrotPositionBranch, branch + 1);

    // With the limit back, the next task times out as it always did.
    game::GameState::Instance->noTimeLimit = false;
    // The limit is switched back on during the result time, so the next task runs under it from
    // its start.
    RunFor(level->timeShowResult + 0.1);
    ASSERT_EQ(level->taskStatus, TaskManagerAddBirds::kTaskRunning);
    // The task is already running here, so a full timerTaskMax more carries it past its end.
    RunFor(level->timerTaskMax);
    // One miss in total: this timeout counts, and the long wait without a limit added none.
    EXPECT_EQ(level->missedTasksInLevel, 1);
    EXPECT_EQ(Sounds("audio/warning.ogg"), 1);
}

}  // namespace
