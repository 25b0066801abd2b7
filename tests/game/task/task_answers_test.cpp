// Answers, the task timer and the bird's climb.
#include <functional>

#include "engine/animation/animator.h"
#include "game/balloons/baloon_script.h"
#include "game/task/birdy_script.h"
#include "game/util/global_methodes.h"
#include "task_level_fixture.h"

using namespace task_testing;
using game::GlobalEnums::enumColorNames;
using game::GlobalEnums::ScreenType;
using game::GlobalMethodes::GetColorFromEnumColorName;
using Level = game::TaskManagerAddBirds;

namespace {

engine::Animator* AnimatorOf(engine::GameObject* bird) {
    return bird->GetComponent<engine::Animator>();
}

}  // namespace

class AnswersTest : public TaskLevelTest {
protected:
    // Runs frames until the level poses its next task by itself; the seconds that took, or -1
    // when none came within `limit` seconds.
    double SecondsUntilNextTask(double limit) {
        const int x = level().x;
        for (int frame = 1; frame <= limit * 60; ++frame) {
            Frames(1);
            if (level().taskStatus == Level::kTaskRunning && level().tryNo == 0 &&
                (level().x != x || Answers().size() == 3))
                return frame / 60.0;
        }
        return -1;
    }
    // "R" the right balloon, "W" a wrong balloon, "X" a wrong answer with no balloon left to
    // press (posted as a scene control would), "T" the time running out.
    void Act(char event) {
        if (event == 'R') AnswerRight();
        if (event == 'W') AnswerWrong();
        if (event == 'X') Post("WrongAnswer");
        if (event == 'T') RunUntilTimeout();
    }
    void RunUntilTimeout() {
        for (int i = 0; i < 60 * 60 && level().taskStatus == Level::kTaskRunning; ++i) Frames(1);
    }
    // The current bird on branch `branch`: that many first-try right answers, each followed by
    // the pause before the next task.
    void ClimbTo(int branch) {
        Post("NewTask");
        for (int i = 0; i <= branch; ++i) {
            AnswerRight();
            ASSERT_GT(SecondsUntilNextTask(5), 0);
        }
    }
};

// One task as the level sees it, from the bird on branch 1 of 4, difficulty 1 (30 s to answer,
// results shown 2.8 s); the events as Act reads them.
struct TableRow {
    const char* events;
    int32_t status;
    int32_t missed;
    int32_t points;
    int32_t branch;        // where the bird ends up
    double nextTaskAfter;  // seconds after the last event; -1: the task stays open
};

class TaskStateTableTest : public AnswersTest, public ::testing::WithParamInterface<TableRow> {};

TEST_P(TaskStateTableTest, Row) {
    const TableRow row = GetParam();
    Build({.branches = 4});
    ClimbTo(1);
    ASSERT_EQ(level().parrotPositionBranch, 1);
    const int32_t scoreBefore = level().ScoreTotal;
    for (const char* e = row.events; *e; ++e) {
        Act(*e);
        if (e[1]) Frames(1);
    }
    EXPECT_EQ(level().taskStatus, row.status);
    EXPECT_EQ(level().missedTasksInLevel, row.missed);
    EXPECT_EQ(level().ScoreTotal - scoreBefore, row.points);
    EXPECT_EQ(level().parrotPositionBranch, row.branch);
    EXPECT_EQ(BirdPlace(0), "Branch" + std::to_string(row.branch));
    if (row.nextTaskAfter < 0) {
        EXPECT_LT(SecondsUntilNextTask(5), 0);
        EXPECT_EQ(level().taskStatus, Level::kTaskRunning);
    } else {
        EXPECT_NEAR(SecondsUntilNextTask(6), row.nextTaskAfter, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TaskStateTableTest,
    ::testing::Values(TableRow{"R", Level::kAnswered, 0, 1, 2, 2.8},   // points, a step up
                      TableRow{"WR", Level::kAnswered, 1, 0, 0, 2.8},  // a later right answer earns nothing
                      TableRow{"W", Level::kTaskRunning, 1, 0, 0, -1},
                      TableRow{"WW", Level::kTaskRunning, 2, 0, 0, -1},  // two penalties, one step down
                      TableRow{"WWX", Level::kTaskRunning, 2, 0, 0, 3.1},
                      TableRow{"T", Level::kIdle, 1, 0, 0, 3.1},
                      TableRow{"WT", Level::kIdle, 2, 0, 0, 3.1}));  // the timeout costs no second step

TEST_F(AnswersTest, PointsAreTheLowerBoundOfTheRangeAndAtLeastOne) {
    Build({.branches = 0, .rocket = false});
    for (int bird = 0; bird < 3; ++bird) {
        Post("NewTask");
        AnswerRight();
        Frames(1);
    }
    // Range 10: results from 0, 3 and 6 up as the birds come home.
    EXPECT_EQ(scorePanel->total, 1 + 3 + 6);
    EXPECT_EQ(CountCalls("ScorePanel AddScore 1"), 1);
    EXPECT_EQ(CountCalls("ScorePanel AddScore 3"), 1);
    EXPECT_EQ(CountCalls("ScorePanel AddScore 6"), 1);
    EXPECT_EQ(level().ScoreTotal, 10);
}

TEST_F(AnswersTest, ARightAnswerExplodesTheOtherTwoAndLeavesThePressedOne) {
    Build();
    Post("NewTask");
    const std::vector<engine::GameObject*> balloons = Answers();
    // The child presses the right one: it bursts at once and reports 0.2 s later.
    state().BaloonFreeToClick = true;
    balloons[0]->GetComponent<game::BaloonScript>()->OnTouchLogic();
    EXPECT_EQ(Explosions(), 1);
    Frames(11);
    EXPECT_EQ(level().taskStatus, Level::kTaskRunning);
    std::vector<engine::Vec3> places;
    for (engine::GameObject* b : balloons) places.push_back(b->transform().position());
    Frames(1);
    EXPECT_EQ(level().taskStatus, Level::kAnswered);
    // The other two burst where they were, each in its own colour.
    EXPECT_EQ(Explosions(), 3);
    for (size_t i = 1; i < 3; ++i) {
        bool found = false;
        for (engine::GameObject* root : world.roots())
            found |= root->name() == "Explosion" && root->transform().position() == places[i];
        EXPECT_TRUE(found) << i;
    }
    Frames(1);
    EXPECT_TRUE(Answers().empty());
}

TEST_F(AnswersTest, TheTimeRunningOutExplodesEveryBalloonAndWarns) {
    Build({.difficulty = 3});
    Post("NewTask");
    RunUntilTimeout();
    EXPECT_EQ(Explosions(), 3);
    EXPECT_EQ(CountCalls("PlaySoundWarning"), 1);
    Frames(1);
    EXPECT_TRUE(Answers().empty());
}

// Five seconds at difficulty 3 are exactly 300 frames: the sun reaches the horizon in the frame
// the time runs out, keeping its own depth, and starts again from its place with the next task.
TEST_F(AnswersTest, TheSunSetsExactlyWhenTheTaskTimeRunsOut) {
    Build({.difficulty = 3});
    const engine::Vec3 start = sun->transform().position();
    Post("NewTask");
    Frames(150);
    EXPECT_NEAR(sun->transform().position().x, -2, 1e-4);  // halfway from -3 to -1
    EXPECT_NEAR(sun->transform().position().y, 2, 1e-4);   // halfway from 6 to -2
    Frames(149);
    EXPECT_EQ(level().taskStatus, Level::kTaskRunning);
    EXPECT_NE(sun->transform().position().y, -2.0f);
    Frames(1);
    EXPECT_EQ(level().taskStatus, Level::kIdle);
    EXPECT_FLOAT_EQ(level().timerTask, 0);
    EXPECT_EQ(sun->transform().position(), (engine::Vec3{-1, -2, start.z}));
    Frames(60);
    EXPECT_EQ(sun->transform().position(), (engine::Vec3{-1, -2, start.z}));  // it waits there
    ASSERT_GT(SecondsUntilNextTask(3), 0);
    Frames(1);
    EXPECT_NEAR(sun->transform().position().y, start.y - 8.0f / 300, 1e-4);
}

// The verdicts on the task text: what is typed in and in which colour, and when it goes.
struct VerdictRow {
    const char* name;
    const char* events;
    std::string Level::*text;  // the localized text shown, or nullptr for the equation
    enumColorNames color;
    double backAt;    // seconds after the event when the text turns back
    bool backToTask;  // the task text returns (rather than the empty text)
};

class VerdictTest : public AnswersTest, public ::testing::WithParamInterface<VerdictRow> {};

TEST_P(VerdictTest, TextAndColourAtTheirTimes) {
    const VerdictRow row = GetParam();
    Build({.difficulty = 1});  // results shown 2.8 s
    Post("NewTask");
    Frames(20);
    const std::string task = taskText().text;
    const engine::Color original = taskText().color;
    for (const char* e = row.events; *e; ++e) {
        if (e != row.events) Frames(120);  // the last verdict has ended
        Act(*e);
    }
    const auto& l = level();
    const std::string expected =
        row.text ? l.*row.text
                 : std::to_string(l.x) + "+" + std::to_string(l.y) + "=" + std::to_string(l.x + l.y);
    Frames(15);  // a quarter second
    EXPECT_EQ(taskText().text, expected);
    EXPECT_EQ(taskText().color, GetColorFromEnumColorName(row.color));
    const int back = static_cast<int>(row.backAt * 60 + 0.5);
    Frames(back - 15);
    EXPECT_EQ(taskText().text, expected);
    Frames(15);
    EXPECT_EQ(taskText().text, row.backToTask ? task : std::string());
    EXPECT_EQ(taskText().color, original);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VerdictTest,
    ::testing::Values(VerdictRow{"right", "R", nullptr, enumColorNames::green, 2.3, false},
                      VerdictRow{"wrong", "W", &Level::wrongAnswerText, enumColorNames::red, 1.5, true},
                      VerdictRow{"thirdWrong", "WWX", &Level::wrongAnswerText, enumColorNames::red, 1.8,
                                 false},
                      VerdictRow{"timeout", "T", &Level::hurryUpText, enumColorNames::yellow, 1.8, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswersTest, AfterAWrongAnswerTheBalloonsOpenAgainAfterOneAndThreeQuarterSeconds) {
    Build({.difficulty = 3});  // independent of the short result time
    Post("NewTask");
    AnswerWrong();
    EXPECT_FALSE(state().BaloonFreeToClick);
    Frames(104);
    EXPECT_FALSE(state().BaloonFreeToClick);
    Frames(1);
    EXPECT_TRUE(state().BaloonFreeToClick);
}

TEST_F(AnswersTest, AWrongAnswerOnThePerchOnlySaddensTheBird) {
    Build();
    Post("NewTask");
    AnswerWrong();
    Frames(1);
    EXPECT_EQ(level().parrotPositionBranch, -1);
    EXPECT_EQ(BirdPlace(0), "Perch1");
    EXPECT_EQ(AnimatorOf(level().birdListHolder[0].get())->currentStateName(), "Sad");
    EXPECT_EQ(level().missedTasksInLevel, 1);
}

TEST_F(AnswersTest, TheBirdGlidesUpAndBackDownToItsPerch) {
    Build();
    Post("NewTask");
    AnswerRight();
    Frames(1);
    engine::GameObject* bird = level().birdListHolder[0].get();
    EXPECT_EQ(BirdPlace(0), "Branch0");
    EXPECT_EQ(AnimatorOf(bird)->currentStateName(), "Jump");
    EXPECT_NE(bird->transform().localPosition(), (engine::Vec3{0, 0, 0}));  // on its way
    Frames(30);
    EXPECT_EQ(bird->transform().localPosition(), (engine::Vec3{0, 0, 0}));
    ASSERT_GT(SecondsUntilNextTask(5), 0);
    AnswerWrong();
    Frames(31);
    EXPECT_EQ(BirdPlace(0), "Perch1");
    EXPECT_EQ(bird->transform().position(), world.Find("Perch1")->transform().position());
}

// With n branches a bird that never errs goes home with the (n+1)-th right answer; the level
// then poses nothing by itself: the fireworks begin a second later.
TEST_F(AnswersTest, TheBirdGoesHomeWithTheRightAnswerAfterTheTopBranch) {
    Build({.branches = 3, .rocket = false});
    Post("NewTask");
    for (int i = 0; i < 3; ++i) {
        AnswerRight();
        ASSERT_GT(SecondsUntilNextTask(5), 0);
        EXPECT_EQ(BirdPlace(0), "Branch" + std::to_string(i));
    }
    EXPECT_EQ(level().birdsinHouse, 0);
    AnswerRight();
    auto& l = level();
    EXPECT_EQ(l.birdsinHouse, 1);
    EXPECT_EQ(l.taskStatus, Level::kIdle);
    EXPECT_EQ(BirdPlace(0), "House1");
    EXPECT_TRUE(AnimatorOf(l.birdListHolder[0].get())->GetBool("boolHouse"));
    EXPECT_EQ(l.birdHolder, l.birdListHolder[1]);
    EXPECT_EQ(l.parrotPositionBranch, -1);
    EXPECT_EQ(l.minZ, 3);
    EXPECT_EQ(l.maxZ, 8);
    Frames(59);
    EXPECT_EQ(CountCalls("HideBanner"), 0);
    Frames(1);
    EXPECT_EQ(CountCalls("HideBanner"), 1);  // the fireworks
    RunFor(10);
    EXPECT_EQ(l.taskStatus, Level::kIdle);
    EXPECT_EQ(l.tryNo, 1);
    // The next bird climbs from its own perch, and a step down takes it back there.
    Post("NewTask");
    AnswerRight();
    ASSERT_GT(SecondsUntilNextTask(5), 0);
    EXPECT_EQ(BirdPlace(1), "Branch0");
    AnswerWrong();
    Frames(1);
    EXPECT_EQ(BirdPlace(1), "Perch2");
    EXPECT_EQ(BirdPlace(0), "House1");
}

// Once home, a bird keeps its house animation whatever is called on it.
TEST_F(AnswersTest, ABirdAtHomeStaysInItsHouse) {
    Build({.branches = 0, .rocket = false});
    Post("NewTask");
    AnswerRight();
    Frames(2);
    engine::GameObject* bird = level().birdListHolder[0].get();
    EXPECT_EQ(AnimatorOf(bird)->currentStateName(), "House");
    auto* script = bird->GetComponent<game::BirdyScript>();
    for (int mode : {1, 2, 0, 4}) {
        script->Call(mode);
        Frames(40);
        EXPECT_EQ(AnimatorOf(bird)->currentStateName(), "House") << mode;
    }
}
