// Fireworks, the balloon rain, the level's score and its end.
#include <cmath>

#include "engine/core/time.h"
#include "game/util/global_methodes.h"
#include "task_level_fixture.h"

using namespace task_testing;
using game::GlobalEnums::enumColorNames;
using game::GlobalEnums::ScreenType;
using game::GlobalMethodes::GetColorFromEnumColorName;
using Level = game::TaskManagerAddBirds;

class RainTest : public TaskLevelTest {
protected:
    void StartRain(int32_t seconds = 2) { Post("StartBallonRain", engine::Value(seconds)); }
    std::vector<engine::GameObject*> RainBalloons() {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : rainHolder->transform().children())
            if (!t->gameObject()->destroyPending()) out.push_back(t->gameObject());
        return out;
    }
    // What a rain balloon does when the child pops it.
    void Pop(engine::GameObject* balloon) {
        ++state().BoomedBaloons;
        engine::Destroy(balloon);
    }
    double SecondsUntilRainEnds(double limit) {
        return RunUntil([this] { return level().taskStatus != Level::kBalloonRain; }, limit);
    }
};

TEST(LevelScoreTest, PointsAndBalloonsLessMaxZPerPenaltyNeverBelowZero) {
    struct Row {
        int32_t boomed, points, maxZ, missed, score;
    };
    const Row rows[] = {{0, 0, 10, 0, 0},  {12, 30, 10, 2, 22}, {20, 0, 10, 2, 0},    {21, 0, 10, 2, 1},
                        {5, 5, 100, 1, 0}, {0, 0, 100, 40, 0},  {40, 120, 20, 0, 160}};
    for (const Row& r : rows) {
        Level level;
        level.BoomedBaloonsTotal = r.boomed;
        level.ScoreTotal = r.points;
        level.maxZ = r.maxZ;
        level.missedTasksInLevel = r.missed;
        EXPECT_EQ(level.LevelScore(), r.score)
            << r.boomed << " " << r.points << " " << r.maxZ << " " << r.missed;
    }
}

TEST_F(RainTest, ARainStartsAtTheOriginMakesBalloonsForItsSecondsAndEndsOnTime) {
    Build();  // difficulty 1: a balloon every 0.14 s
    StartRain(2);
    auto& l = level();
    EXPECT_EQ(l.taskStatus, Level::kBalloonRain);
    EXPECT_EQ(rainHolder->transform().position(), (engine::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(l.timerTask, 12.25f);
    EXPECT_FLOAT_EQ(l.timerRainCreateBaloons, 2);
    EXPECT_EQ(CountCalls("PlayExplosionRain"), 1);
    Frames(15);
    EXPECT_EQ(taskText().text, "Boom!!!");
    EXPECT_EQ(taskText().color, GetColorFromEnumColorName(enumColorNames::yellow));
    RunFor(3);
    const std::vector<engine::GameObject*> balloons = RainBalloons();
    // One balloon per 0.14 s at most, over 2 s (frames of 1/60 s: one every ninth frame).
    EXPECT_GE(balloons.size(), 13u);
    EXPECT_LE(balloons.size(), 15u);
    EXPECT_EQ(static_cast<size_t>(l.BalloonsToBoom), balloons.size());
    for (engine::GameObject* b : balloons) {
        const engine::Vec3 p = b->transform().position();
        EXPECT_LE(std::fabs(p.x), 4.5f - 1.6f + 1e-5f);
        EXPECT_FLOAT_EQ(p.y, 9);
    }
    // Nobody pops: the balloons outlive the rain, which ends by its time, 12.25 s after it began.
    const double rest = SecondsUntilRainEnds(20);
    EXPECT_NEAR(rest + 15 / 60.0 + 3, 12.25, 1e-6);
    EXPECT_EQ(l.taskStatus, Level::kIdle);
    EXPECT_EQ(sun->transform().position(), (engine::Vec3{-1, -2, 2}));
    EXPECT_EQ(CountCalls("PlaySoundInfo"), 1);
    EXPECT_EQ(CountCalls("ExtraPanel AddScore 10"), 0);
    Frames(15);
    EXPECT_EQ(taskText().text, "Popped 0");
    EXPECT_EQ(l.BalloonsToBoom, 0);
    // The next task follows timeShowResult + 0.5 s after the rain's end.
    Frames(static_cast<int>((2.8 + 0.5) * 60) - 16);
    EXPECT_EQ(taskText().text, "") << "the result is taken down before the next sum";
    EXPECT_EQ(l.taskStatus, Level::kIdle);
    Frames(1);
    EXPECT_EQ(l.taskStatus, Level::kTaskRunning);
}

// Every balloon popped: the rain ends as soon as the sky is empty, with the bonus of 10 on the
// bonus counter and in the level's total.
TEST_F(RainTest, PoppingEveryBalloonEndsTheRainEarlyWithTheBonus) {
    Build();
    state().BoomedBaloons = 0;
    StartRain(2);
    RunFor(2.2);
    const std::vector<engine::GameObject*> balloons = RainBalloons();
    ASSERT_FALSE(balloons.empty());
    for (engine::GameObject* b : balloons) Pop(b);
    const int popped = static_cast<int>(balloons.size());
    EXPECT_NEAR(SecondsUntilRainEnds(1), 2 / 60.0, 1e-6);  // removed at the end of this frame, seen the next
    auto& l = level();
    EXPECT_EQ(l.timerTask, 0);
    EXPECT_EQ(l.BoomedBaloonsTotal, popped + 10);
    EXPECT_EQ(extraPanel->total, 10);
    EXPECT_EQ(CountCalls("ExtraPanel AddScore 10"), 1);
    EXPECT_EQ(CountCalls("PlaySoundWellDone"), 1);
    EXPECT_EQ(state().BoomedBaloons, 0);
    Frames(15);
    EXPECT_EQ(taskText().text, "Well done!");
    Frames(6);
    EXPECT_EQ(taskText().color, GetColorFromEnumColorName(enumColorNames::green));
}

TEST_F(RainTest, AllButOneShowsTheCountAndNoBonus) {
    Build();
    StartRain(2);
    RunFor(2.2);
    std::vector<engine::GameObject*> balloons = RainBalloons();
    ASSERT_GT(balloons.size(), 2u);
    balloons.pop_back();
    for (engine::GameObject* b : balloons) Pop(b);
    EXPECT_GT(SecondsUntilRainEnds(12), 9);  // the last balloon keeps the rain going
    EXPECT_EQ(level().BoomedBaloonsTotal, static_cast<int>(balloons.size()));
    EXPECT_EQ(CountCalls("ExtraPanel AddScore 10"), 0);
    EXPECT_EQ(CountCalls("PlaySoundInfo"), 1);
    Frames(15);
    EXPECT_EQ(taskText().text, "Popped " + std::to_string(balloons.size()));
}

// A balloon still falling while the result shows, popped then, counts in the next rain.
TEST_F(RainTest, ABalloonPoppedAfterItsRainCountsInTheNext) {
    Build();
    StartRain(2);
    RunFor(2.2);
    std::vector<engine::GameObject*> balloons = RainBalloons();
    const engine::Ref<engine::GameObject> late = balloons.back();
    balloons.pop_back();
    for (engine::GameObject* b : balloons) Pop(b);
    level().TimeIsUpForBaloonRain();  // the scene ends the rain at once
    const int first = level().BoomedBaloonsTotal;
    EXPECT_EQ(first, static_cast<int>(balloons.size()));
    ASSERT_TRUE(late);
    Pop(late.get());
    Frames(1);
    StartRain(2);
    RunFor(2.2);
    for (engine::GameObject* b : RainBalloons()) Pop(b);
    const int second = static_cast<int>(level().BalloonsToBoom);
    ASSERT_GT(SecondsUntilRainEnds(1), 0);
    // One more popped than made: not "every balloon", and the late one is in the total.
    EXPECT_EQ(level().BoomedBaloonsTotal, first + second + 1);
    EXPECT_EQ(CountCalls("ExtraPanel AddScore 10"), 0);
}

TEST_F(RainTest, WithoutARainTemplateNoBalloonFallsAndTheRainEndsWhenCreationIsOver) {
    Build({.rainBalloon = false});
    StartRain(2);
    const double seconds = SecondsUntilRainEnds(5);
    EXPECT_NEAR(seconds, 2, 0.05);
    EXPECT_EQ(level().BalloonsToBoom, 0);
    // Nothing made, nothing missed: that counts as every balloon popped.
    EXPECT_EQ(CountCalls("ExtraPanel AddScore 10"), 1);
}

TEST_F(RainTest, RocketsStandAtTheBottomCentreLeftAndRight) {
    Build();
    level().StartFireworks(4);
    EXPECT_EQ(CountCalls("HideBanner"), 1);
    const engine::Vec3 expected[] = {{0, -8, 0}, {-4.5f, -8, 0}, {4.5f, -8, 0}, {0, -8, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* rocket = world.Find("_RuntimeCreated_penRocket_" + std::to_string(i));
        ASSERT_TRUE(rocket) << i;
        EXPECT_EQ(rocket->transform().position(), expected[i]);
        // The template's 0.5, times the screen's 2 and the grow-up factor 1.5.
        EXPECT_FLOAT_EQ(rocket->transform().localScale().x, 1.5f);
        EXPECT_FLOAT_EQ(rocket->transform().localScale().y, 1.5f);
        EXPECT_TRUE(rocket->activeSelf());
    }
    EXPECT_EQ(CountCalls("SandStormEffect 0 -70"), 2);
    EXPECT_EQ(CountCalls("SandStormEffect -45 -70"), 1);
    EXPECT_EQ(CountCalls("SandStormEffect 45 -70"), 1);
    // 4.25 s later they are gone, each starting the rain: four posts in one frame, one sound.
    Frames(254);
    EXPECT_TRUE(world.Find("_RuntimeCreated_penRocket_0"));
    EXPECT_EQ(level().taskStatus, Level::kIdle);
    Frames(1);
    EXPECT_FALSE(world.Find("_RuntimeCreated_penRocket_0"));
    EXPECT_EQ(level().taskStatus, Level::kBalloonRain);
    EXPECT_EQ(CountCalls("PlayExplosionRain"), 1);
    EXPECT_FLOAT_EQ(level().timerRainCreateBaloons, 8);
    EXPECT_FLOAT_EQ(level().timerRainMax, 12.25f);  // the level is not finished: no growth
}

struct BestRow {
    ScreenType screen;
    int32_t best;  // the stored best before
    bool beaten;   // the level's score of 25 is a new best
};

class BestScoreTest : public RainTest, public ::testing::WithParamInterface<BestRow> {};

// The end of the last rain: the score against the range's best; a strictly greater score is
// kept and announced, and the level goes back once either way.
TEST_P(BestScoreTest, KeptOnlyWhenStrictlyGreater) {
    const BestRow row = GetParam();
    Build({.screen = row.screen});
    auto& l = level();
    state().OfferScore(row.screen, row.best);
    l.stageFinished = true;
    l.BoomedBaloonsTotal = 15;
    l.ScoreTotal = 30;
    l.maxZ = 10;
    l.missedTasksInLevel = 2;
    const auto before = engine::DumpFields(state());
    l.WaitingMethodAfterBaloonRain();
    EXPECT_TRUE(trace.Logged("info", "New best 25"));
    if (row.beaten) {
        EXPECT_EQ(state().BestScore(row.screen), 25);
        Frames(15);
        EXPECT_EQ(taskText().text, "New best");
        Frames(10);
        EXPECT_EQ(taskText().color, GetColorFromEnumColorName(enumColorNames::yellow));
        EXPECT_EQ(CountCalls("Back"), 0);  // after the announcement
        RunFor(3);
    } else {
        EXPECT_EQ(engine::DumpFields(state()), before);
        EXPECT_NE(taskText().text, "New best");
    }
    EXPECT_EQ(CountCalls("SetGUIfreeToClick false"), 1);
    EXPECT_EQ(CountCalls("Back"), 1);
    const auto at = std::find(Calls().begin(), Calls().end(), "Back");
    ASSERT_NE(at, Calls().begin());
    EXPECT_EQ(*(at - 1), "SetGUIfreeToClick false");
    RunFor(5);
    EXPECT_EQ(CountCalls("Back"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BestScoreTest,
    ::testing::Values(BestRow{ScreenType::TaskAdd10, 10, true}, BestRow{ScreenType::TaskAdd20, 24, true},
                      BestRow{ScreenType::TaskAdd50, 0, true}, BestRow{ScreenType::TaskAdd100, 3, true},
                      BestRow{ScreenType::TaskSub10, 1, true}, BestRow{ScreenType::TaskSub20, 20, true},
                      BestRow{ScreenType::TaskSub50, 7, true}, BestRow{ScreenType::TaskSub100, 0, true},
                      BestRow{ScreenType::TaskAdd10, 25, false},   // equal: kept, not announced
                      BestRow{ScreenType::TaskSub100, 90, false},  // lower
                      BestRow{ScreenType::TaskAdd30, 0, false},    // no best score for the ranges of 30
                      BestRow{ScreenType::TaskSub30, 0, false}, BestRow{ScreenType::TaskOrder, 0, false}));

// A whole level at difficulty 3 on a tree without branches: every right answer sends a bird
// home. Two short rains, then the last bird: well done, the final clip, three rockets, one long
// rain of up to 19.75 s, the best score, and one way back.
TEST_F(RainTest, AWholeLevelEndsWithThreeRocketsOneLongRainAndOneWayBack) {
    Build({.difficulty = 3, .branches = 0});
    auto& l = level();
    for (int bird = 0; bird < 2; ++bird) {
        if (bird == 0) Post("NewTask");
        ASSERT_EQ(l.taskStatus, Level::kTaskRunning) << bird;
        AnswerRight();
        RunFor(1 + 4.25);  // fireworks after 1 s, the rocket's removal 4.25 s later
        ASSERT_EQ(l.taskStatus, Level::kBalloonRain) << bird;
        ASSERT_GT(SecondsUntilRainEnds(13), 0) << bird;
        RunFor(1.75 + 0.5);  // the result, then the next task
    }
    ASSERT_EQ(l.taskStatus, Level::kTaskRunning);
    AnswerRight();
    EXPECT_EQ(l.birdsinHouse, 3);
    EXPECT_EQ(l.taskStatus, Level::kAnswered);
    RunFor(1.75);
    EXPECT_TRUE(l.stageFinished);
    EXPECT_EQ(CountCalls("PlayLastStageFinished"), 1);
    Frames(15);
    EXPECT_EQ(taskText().text, "Well done!");
    // The final clip lasts 2 s; the rockets rise 0.15 s before it ends, and are removed 4.25 s
    // later, all three in one frame.
    EXPECT_NEAR(RunUntil([this] { return world.Find("_RuntimeCreated_penRocket_2") != nullptr; }, 3),
                1.85 - 0.25, 1e-6);
    EXPECT_TRUE(world.Find("_RuntimeCreated_penRocket_0"));
    EXPECT_NEAR(RunUntil([&] { return l.taskStatus == Level::kBalloonRain; }, 5), 4.25, 1e-6);
    // Each of the three posts restarted the rain from a longer maximum; together they add 6 s of
    // balloons (less what the earlier rains overran by, at most a frame each).
    EXPECT_FLOAT_EQ(l.timerRainMax, 12.25f + 3 * 2.5f);
    EXPECT_FLOAT_EQ(l.timerTask, 19.75f);
    EXPECT_NEAR(l.timerRainCreateBaloons, 6, 2.0 / 60);
    // Nobody pops: the rain ends when its last balloon's 12 s are over, before its 19.75 s.
    const double rain = SecondsUntilRainEnds(25);
    EXPECT_GT(rain, 17.8);
    EXPECT_LT(rain, 18.1);
    EXPECT_EQ(CountCalls("Back"), 0);
    RunFor(1.75 + 0.5 + 2);
    // 1 + 3 + 6 points, no balloons popped, no penalties.
    EXPECT_EQ(state().ScoreAdd10, 10);
    EXPECT_EQ(CountCalls("SetGUIfreeToClick false"), 1);
    EXPECT_EQ(CountCalls("Back"), 1);
    RunFor(20);
    EXPECT_EQ(CountCalls("Back"), 1);
}

// The scene can sweep what is left of a rain off to the left of the screen.
TEST_F(RainTest, LeftoverBalloonsAreSweptOffToTheLeft) {
    Build();
    StartRain(2);
    RunFor(1);
    ASSERT_FALSE(RainBalloons().empty());
    const float y = rainHolder->transform().position().y;
    level().RemoveLeftBaloons();
    RunFor(0.6);
    const float halfway = rainHolder->transform().position().x;
    EXPECT_LT(halfway, 0);
    EXPECT_GT(halfway, -6);  // easing in: slow at first
    RunFor(0.6);
    EXPECT_FLOAT_EQ(rainHolder->transform().position().x, -3 - 9);
    EXPECT_FLOAT_EQ(rainHolder->transform().position().y, y);
}
