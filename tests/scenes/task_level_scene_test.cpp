// The real task scenes, run headless from the boot scene and played by the built-in player
// through the same tap commands a script uses.
#include "level_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <numeric>
#include <set>

using scene_testing::LevelRunResult;
using scene_testing::LevelRunSettings;
using scene_testing::RunLevel;

namespace {

int Sum(const std::vector<int>& values) { return std::accumulate(values.begin(), values.end(), 0); }

std::vector<int> Repeat(const std::array<int, 3>& values, int times) {
    std::vector<int> out;
    for (int v : values)
        for (int i = 0; i < times; ++i) out.push_back(v);
    return out;
}

std::vector<std::string> Errors(const LevelRunResult& run) {
    std::vector<std::string> out;
    for (const auto& e : run.Of("log"))
        if (e["level"] == "error") out.push_back(e["text"].get<std::string>());
    return out;
}

// The names of the task level's answer messages, in the order they were posted.
std::vector<std::string> Answers(const LevelRunResult& run) {
    std::vector<std::string> out;
    for (const auto& e : run.Of("post"))
        if (e["name"] == "RightAnswer" || e["name"] == "WrongAnswer") out.push_back(e["name"].get<std::string>());
    return out;
}

struct PerfectCase {
    const char* screenMessage;
    const char* level;
    const char* menu;
    const char* bestScoreKey;
    bool add;
    // The points of a first-try right answer: the level's lower bound of results, which rises
    // as birds get home (none, one, two home).
    std::array<int, 3> points;
};
void PrintTo(const PerfectCase& c, std::ostream* os) { *os << c.level << " via " << c.screenMessage; }

class PerfectPlayer : public ::testing::TestWithParam<PerfectCase> {};

}  // namespace

// Six branches: each bird needs seven right answers to climb past the top one into its house.
TEST_P(PerfectPlayer, EarnsExactlyWhatTheLevelPromisesAndGoesBackOnce) {
    const PerfectCase& c = GetParam();
    LevelRunSettings s;
    s.screenMessage = c.screenMessage;
    s.levelScene = c.level;
    s.menuScene = c.menu;
    s.choices.rightAnswerChance = 1;
    s.choices.rainPopChance = 1;
    s.choices.rainTapGap = 0.1f;  // quicker than a child, to catch every balloon of the long rain
    const LevelRunResult run = RunLevel(s);

    ASSERT_TRUE(run.end.seen) << "the level never said Back";
    EXPECT_TRUE(run.backInMenu);
    EXPECT_EQ(Errors(run), std::vector<std::string>{});
    EXPECT_EQ(run.end.add, c.add);

    const std::vector<int> scored = run.PostedInts("SetScoreToMenu");
    EXPECT_EQ(scored, Repeat(c.points, 7));
    EXPECT_TRUE(run.Posts("WrongAnswer").empty());
    EXPECT_EQ(run.end.missedTasks, 0);

    EXPECT_EQ(run.end.birdsInHouse, 3);
    EXPECT_EQ(run.end.birdStates, (std::vector<std::string>{"House", "House", "House"}));

    // One rocket after each of the first two birds, three after the last, removed together.
    const auto rains = run.Posts("StartBallonRain");
    ASSERT_EQ(rains.size(), 5u);
    for (const auto& r : rains) EXPECT_EQ(r["data"], nlohmann::json({{"int", 2}}));
    EXPECT_LT(rains[0]["f"], rains[1]["f"]);
    EXPECT_LT(rains[1]["f"], rains[2]["f"]);
    EXPECT_EQ(rains[2]["f"], rains[3]["f"]);
    EXPECT_EQ(rains[3]["f"], rains[4]["f"]);

    // Every rain balloon popped: the bonus of 10 after each of the three rains.
    EXPECT_EQ(run.PostedInts("SetBalloonsToMenu"), (std::vector<int>{10, 10, 10}));
    const int popped = Sum(run.PostedInts("SetBalloonsNoPopUpToMenu"));
    EXPECT_GT(popped, 3 * 10) << "each rain makes a balloon every 0.14 s for two seconds or more";

    // The level's own score is what its messages added up to, shown on the two counters and
    // stored as the new best of the range.
    const int taskPoints = Sum(scored);
    const int bonus = popped + Sum(run.PostedInts("SetBalloonsToMenu"));
    EXPECT_EQ(run.end.levelScore, taskPoints + bonus);
    EXPECT_EQ(run.end.scorePanelText, std::to_string(taskPoints));
    EXPECT_EQ(run.end.extraPanelText, std::to_string(bonus));
    bool stored = false;
    for (const auto& e : run.Of("store"))
        if (e["op"] == "set-int" && e["key"] == c.bestScoreKey) stored = e["value"] == run.end.levelScore;
    EXPECT_TRUE(stored) << c.bestScoreKey << " was not stored as " << run.end.levelScore;

    ASSERT_EQ(run.Posts("Back").size(), 1u);
    const auto unlocks = run.Posts("SetGUIfreeToClick");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0]["data"], nlohmann::json({{"bool", false}}));
    EXPECT_LE(unlocks[0]["f"], run.Posts("Back")[0]["f"]);

    // After the last rain the camera closes in on the tree while the level hands over.
    const auto zooms = run.Posts("ZoomInCameraStart");
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_GT(zooms[0]["f"], rains.back()["f"]);
    EXPECT_LE(zooms[0]["f"], run.Posts("Back")[0]["f"]);
    EXPECT_EQ(zooms[0]["delivered"], 1);
    EXPECT_LT(run.end.cameraSize, 8.0f - 0.5f) << "the new best's message gives the zoom time to show";
    EXPECT_GT(run.end.cameraSize, 5.0f) << "gentle enough to keep the birds in sight";
}

INSTANTIATE_TEST_SUITE_P(
    TaskLevelScene, PerfectPlayer,
    ::testing::Values(PerfectCase{"ScreenToTaskAdd20", "LevelTaskAdd", "MenuLevelAdd", "ScoreAdd20", true, {8, 11, 15}},
                      PerfectCase{"ScreenToTaskSub50", "LevelTaskSub", "MenuLevelSub", "ScoreSub50", false,
                                  {17, 27, 38}}),
    [](const auto& info) { return std::string(info.param.level); });

// A child who is right only half the time still gets every bird home: the level always ends.
// Each task moves the bird up or down on a fair coin, so how long that takes varies a lot from
// seed to seed (from about 440 s to over 2600 s of game time): the seeds are two whose climb
// fits the time limit, which is there to catch a level that stops.
TEST(TaskLevelScene, HalfRightPlayerAlwaysReachesTheEnd) {
    for (uint64_t seed : {3u, 6u}) {
        LevelRunSettings s;
        s.seed = seed;
        s.choices.rightAnswerChance = 0.5f;
        const LevelRunResult run = RunLevel(s);
        EXPECT_TRUE(run.backInMenu) << "seed " << seed << ": stuck after " << run.levelSeconds << " s";
        EXPECT_EQ(run.end.birdsInHouse, 3) << "seed " << seed;
        EXPECT_FALSE(run.Posts("WrongAnswer").empty()) << "seed " << seed;
        EXPECT_EQ(run.Posts("Back").size(), 1u) << "seed " << seed;
        EXPECT_GE(run.end.levelScore, 0);
        EXPECT_EQ(Errors(run), std::vector<std::string>{}) << "seed " << seed;
    }
}

// Never right at the first try: the player takes both wrong balloons, then the one left.
TEST(TaskLevelScene, AlwaysWrongPlayerTriesBothWrongBalloonsFirst) {
    LevelRunSettings s;
    s.choices.rightAnswerChance = 0;
    s.maxGameSeconds = 90;
    const LevelRunResult run = RunLevel(s);
    const std::vector<std::string> answers = Answers(run);
    ASSERT_GE(answers.size(), 9u);
    for (size_t i = 0; i + 2 < answers.size(); i += 3) {
        EXPECT_EQ(answers[i], "WrongAnswer") << i;
        EXPECT_EQ(answers[i + 1], "WrongAnswer") << i + 1;
        EXPECT_EQ(answers[i + 2], "RightAnswer") << i + 2;
    }
    EXPECT_TRUE(run.Posts("SetScoreToMenu").empty());
}

TEST(TaskLevelScene, SameSeedPlaysTheSameLevel) {
    LevelRunSettings s;
    s.seed = 21;
    s.difficulty = 2;
    s.choices.rightAnswerChance = 0.8f;
    s.maxGameSeconds = 90;
    // Where the progress file lives (said at the start, and named by each write) is a fresh
    // temporary folder each run; it is not part of the play.
    auto play = [](const LevelRunResult& run) {
        std::vector<nlohmann::json> events;
        for (nlohmann::json e : run.events) {
            const bool filePlace = e.value("ev", "") == "log" && e.value("text", "").rfind("stored progress:", 0) == 0;
            if (e.value("ev", "") == "store" && e.value("op", "") == "write") e.erase("key");  // the file's path
            if (!filePlace) events.push_back(e);
        }
        return events;
    };
    const std::vector<nlohmann::json> first = play(RunLevel(s));
    const std::vector<nlohmann::json> second = play(RunLevel(s));
    ASSERT_FALSE(std::none_of(first.begin(), first.end(), [](auto& e) { return e.value("name", "") == "RightAnswer"; }));
    ASSERT_FALSE(std::none_of(first.begin(), first.end(), [](auto& e) { return e.value("name", "") == "StartBallonRain"; }))
        << "ninety seconds reach the first rain";
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "event " << i;

    LevelRunSettings other = s;
    other.seed = 22;
    EXPECT_NE(play(RunLevel(other)), first);
}
