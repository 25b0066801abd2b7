// The play history after a level played by the built-in player: one line per task, whose
// answers match the answers the balloons reported and the penalties the level counted, one line
// for the level with its score; the CSV export of it; and the stored progress beside it unharmed.
#include "level_run.h"

#include "engine/core/world.h"
#include "game/parents/play_history.h"
#include "game/parents/play_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

using scene_testing::LevelRunSettings;
using scene_testing::LevelSession;

TEST(PlayHistoryScene, APlayedLevelLeavesALinePerTaskAndOneForTheLevel) {
    LevelRunSettings settings;
    settings.screenMessage = "ScreenToTaskSub20";
    settings.levelScene = "LevelTaskSub";
    settings.menuScene = "MenuLevelSub";
    settings.choices.rightAnswerChance = 0.6;
    settings.seed = 31;
    LevelSession session(settings);
    ASSERT_TRUE(session.started());
    const scene_testing::LevelRunResult run = session.RunToEnd();
    ASSERT_TRUE(run.backInMenu);

    game::PlayHistory history(session.dataFolder() + "/" + game::PlayRecorder::kFileName);
    const auto& tasks = history.tasks();
    ASSERT_FALSE(tasks.empty());
    int rightReports = 0, wrongAnswers = 0, penalties = 0, firstTryRight = 0;
    for (const game::TaskLine& t : tasks) {
        EXPECT_FALSE(t.add);
        EXPECT_EQ(t.range, 20);
        EXPECT_EQ(t.first - t.second, t.result);
        const bool answered = std::find(t.answers.begin(), t.answers.end(), t.result) != t.answers.end();
        const int wrong = static_cast<int>(std::count_if(t.answers.begin(), t.answers.end(), [&](int a) { return a != t.result; }));
        rightReports += answered;
        wrongAnswers += wrong;
        penalties += wrong + (answered ? 0 : 1);  // a task ends with the right answer or with the time
        if (t.outcome == game::TaskOutcome::Right) {
            ++firstTryRight;
            EXPECT_EQ(t.answers, std::vector<int>{t.result});
        }
        if (t.outcome == game::TaskOutcome::Timeout) {
            EXPECT_TRUE(t.answers.empty());
        }
        EXPECT_GT(t.seconds, 0);
    }
    EXPECT_EQ(rightReports, static_cast<int>(run.Posts("RightAnswer").size()));
    EXPECT_EQ(wrongAnswers, static_cast<int>(run.Posts("WrongAnswer").size()));
    EXPECT_EQ(penalties, run.end.missedTasks);
    EXPECT_EQ(static_cast<int>(run.PostedInts("SetScoreToMenu").size()), firstTryRight);
    EXPECT_GT(wrongAnswers, 0) << "the player should miss now and then at 0.6";

    ASSERT_EQ(history.levels().size(), 1u);
    EXPECT_EQ(history.levels()[0].score, run.end.levelScore);
    EXPECT_EQ(history.levels()[0].missed, run.end.missedTasks);
    const game::PlayStats stats = history.StatsOf({false, 20});
    EXPECT_EQ(stats.levelsPlayed, 1);
    EXPECT_EQ(stats.last, run.end.levelScore);
    EXPECT_EQ(stats.right + stats.wrong + stats.timeout, static_cast<int>(tasks.size()));

    const std::string csv = history.ExportCsv(session.dataFolder() + "/history.csv");
    std::ifstream in(csv);
    size_t rows = 0;
    for (std::string row; std::getline(in, row);) ++rows;
    EXPECT_EQ(rows, 1 + tasks.size() + 1);
    // The stored progress is its own file, untouched by the history.
    EXPECT_TRUE(std::filesystem::exists(session.dataFolder() + "/progress.json"));
}

}  // namespace
