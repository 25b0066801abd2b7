// The play history: the page's numbers for a small fixture history, lines of a strange form
// skipped without touching anything else, the size bound folding old tasks into counts that
// the page still shows whole, the CSV export and the reset.
#include "game/parents/play_history.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using game::PlayHistory;
using game::PlayKind;
using game::TaskLine;
using game::TaskOutcome;
using testing_support::TempFolder;

namespace {

// Checks the play history through its public calls, on a file in a temporary folder. Task builds
// entries, the history stores them, and StatsOf sums them up for one operation and range. Several
// tests open a second PlayHistory on the same path, so that the numbers they compare have gone
// through the file and not just through memory. Warnings caught by trace show whether lines were
// skipped while reading.
TaskLine Task(bool add, int range, int a, int b, std::vector<int> answers, TaskOutcome outcome, double seconds = 3) {
    TaskLine t;
    t.time = "2026-12-20T10:00:00";
    t.add = add;
    t.range = range;
    t.first = a;
    t.second = b;
    // Worked out from the operands, while the outcome is taken as given and not checked against
    // the answers. A test must pass a matching pair, such as 9 - 4 = 5 answered with 6 and marked
    // Wrong.
    t.result = add ? a + b : a - b;
    t.answers = std::move(answers);
    t.outcome = outcome;
    t.seconds = seconds;
    return t;
}

size_t LineCount(const std::string& text) {
    size_t n = 0;
    // Adds one for each newline, so a last line without one isn't counted.
    for (char c : text) n += c == '\n';
    return n;
}

class PlayHistoryTest : public ::testing::Test {
protected:
    std::string Path() const { return folder.File("history.jsonl"); }
    // Addition 20: 3+4 missed twice (answered 6, then timed out), 5+5 once, 2+2 right; two levels.
    void WriteFixture(PlayHistory& h) {
        // The answers hold every try in order, the right one included: here 6, then 7.
        h.AddTask(Task(true, 20, 3, 4, {6, 7}, TaskOutcome::Wrong));
        h.AddTask(Task(true, 20, 5, 5, {9, 11}, TaskOutcome::Wrong));
        h.AddTask(Task(true, 20, 2, 2, {4}, TaskOutcome::Right));
        h.AddTask(Task(true, 20, 3, 4, {}, TaskOutcome::Timeout, 30));
        h.AddLevel({"2026-12-20T10:05:00", true, 20, 41, 3});
        h.AddTask(Task(false, 20, 9, 4, {6}, TaskOutcome::Wrong));  // another level menu entry
        h.AddLevel({"2026-12-21T10:05:00", true, 20, 35, 1});
    }
    TempFolder folder;
    testing_support::TraceCapture trace;
};

TEST_F(PlayHistoryTest, ThePagesNumbersForAFixtureHistory) {
    {
        // The block ends this history before the next one opens the file, so nothing but the file
        // links the two.
        PlayHistory h(Path());
        WriteFixture(h);
    }
    PlayHistory h(Path());  // everything read back from the file
    const game::PlayStats add20 = h.StatsOf({true, 20});
    EXPECT_EQ(add20.levelsPlayed, 2);
    // The higher score was played first, so best and last differ and can't be mixed up unnoticed.
    EXPECT_EQ(add20.best, 41);
    EXPECT_EQ(add20.last, 35);
    ASSERT_EQ(add20.scores.size(), 2u);
    EXPECT_EQ(add20.scores[0].second, 41);
    EXPECT_EQ(add20.right, 1);
    // Tasks are counted here, not tries: 5 + 5 had two wrong answers but adds one.
    EXPECT_EQ(add20.wrong, 2);
    EXPECT_EQ(add20.timeout, 1);
    ASSERT_EQ(add20.mostMissed.size(), 2u);
    EXPECT_EQ(add20.mostMissed[0].first, 3);
    EXPECT_EQ(add20.mostMissed[0].second, 4);
    // One wrong and one timed-out task make two misses. Only the 6 is listed below, because the 7
    // was right and a timeout brings no answer.
    EXPECT_EQ(add20.mostMissed[0].missed(), 2);
    EXPECT_EQ(add20.mostMissed[0].wrongAnswers, (std::map<int, int>{{6, 1}}));
    EXPECT_EQ(add20.mostMissed[1].wrongAnswers, (std::map<int, int>{{9, 1}, {11, 1}}));

    const game::PlayStats sub20 = h.StatsOf({false, 20});
    EXPECT_EQ(sub20.levelsPlayed, 0);
    EXPECT_FALSE(sub20.best.has_value());
    // A task counts even when no level of its kind was finished.
    EXPECT_EQ(sub20.wrong, 1);
    const game::PlayStats add10 = h.StatsOf({true, 10});
    EXPECT_EQ(add10.right + add10.wrong + add10.timeout, 0);
    EXPECT_TRUE(trace.Logs("warning").empty());
}

TEST_F(PlayHistoryTest, MostMissedAreTheTenMissedMostOften) {
    PlayHistory h(Path());
    // The sum a + 1 is answered with a, which is wrong for every a, and is missed a + 1 times:
    // once for a = 0, 14 times for a = 13. No two counts are equal, so the order is fixed.
    for (int a = 0; a < 14; ++a)
        for (int k = 0; k <= a; ++k) h.AddTask(Task(true, 100, a, 1, {a}, TaskOutcome::Wrong));
    const auto missed = h.StatsOf({true, 100}).mostMissed;
    ASSERT_EQ(missed.size(), 10u);
    // The list runs from a = 13 down to a = 4; the four least missed sums drop out.
    for (size_t i = 0; i < missed.size(); ++i) EXPECT_EQ(missed[i].first, 13 - static_cast<int>(i));
}

TEST_F(PlayHistoryTest, LinesOfAStrangeFormAreSkippedWithOneWarningAndTheProgressIsUntouched) {
    folder.Write("progress.json", "{\"ScoreAdd20\": 41}\n");
    // Made by the game's own ToJson, so this line has the accepted form and must survive among the
    // bad ones.
    const std::string good = game::ToJson(Task(true, 20, 3, 4, {7}, TaskOutcome::Right)).dump();
    std::string text = good + "\n";
    // Each line has one thing wrong: the operation, the range, an answer given as text, negative
    // seconds, the outcome, a score given as text, and the kind.
    for (const char* bad : {
             R"({"kind":"task","time":"x","op":"mul","range":20,"first":3,"second":4,"result":7,"answers":[7],"seconds":1,"outcome":"right"})",
             R"({"kind":"task","time":"x","op":"add","range":7,"first":3,"second":4,"result":7,"answers":[7],"seconds":1,"outcome":"right"})",
             R"({"kind":"task","time":"x","op":"add","range":20,"first":3,"second":4,"result":7,"answers":["7"],"seconds":1,"outcome":"right"})",
             R"({"kind":"task","time":"x","op":"add","range":20,"first":3,"second":4,"result":7,"answers":[7],"seconds":-1,"outcome":"right"})",
             R"({"kind":"task","time":"x","op":"add","range":20,"first":3,"second":4,"result":7,"answers":[7],"seconds":1,"outcome":"maybe"})",
             R"({"kind":"level","time":"x","op":"add","range":20,"score":"lots","missed":0})",
             R"({"kind":"mystery"})",
         })
        text += std::string(bad) + "\n";
    folder.Write("history.jsonl", text);
    PlayHistory h(Path());
    EXPECT_EQ(h.tasks().size(), 1u);
    EXPECT_TRUE(h.levels().empty());
    EXPECT_EQ(trace.Logs("warning").size(), 1u);
    EXPECT_TRUE(trace.Logged("warning", "7 lines"));
    // Adding a task makes the history write again after skipping lines, so the check on the
    // progress file covers writing as well as reading.
    h.AddTask(Task(true, 20, 1, 1, {2}, TaskOutcome::Right));
    EXPECT_EQ(folder.Read("progress.json"), "{\"ScoreAdd20\": 41}\n");
    EXPECT_EQ(std::filesystem::directory_iterator(folder.path())->path().filename().string().find("corrupt"),
              std::string::npos);
}

TEST_F(PlayHistoryTest, ThePastTheBoundIsFoldedIntoCountsThePageStillShowsWhole) {
    const PlayHistory::Limits limits{40, 8};  // the game's are a hundred times larger; the rule is the same
    PlayHistory h(Path(), limits);
    // 127 tasks against a limit of 40, so at least 87 of them must end up in the counts.
    const size_t total = limits.tasks * 3 + 7;
    int wrongs = 0, timeouts = 0;
    for (size_t i = 0; i < total; ++i) {
        const int a = static_cast<int>(i % 10);
        // Fives are tested before sevens, so i = 35 is a wrong answer and not a timeout. That
        // makes 26 wrong, 15 timed out and 86 right. Each result is 40, since a is added and taken
        // away again.
        if (i % 5 == 0) {
            h.AddTask(Task(false, 50, 40 + a, a, {39}, TaskOutcome::Wrong));
            ++wrongs;
        } else if (i % 7 == 0) {
            h.AddTask(Task(false, 50, 40 + a, a, {}, TaskOutcome::Timeout));
            ++timeouts;
        } else {
            h.AddTask(Task(false, 50, 40 + a, a, {40}, TaskOutcome::Right));
        }
    }
    // Eleven levels against a limit of 8. The others score their own index, at most 10, so a best
    // of 999 can only come from i = 5.
    for (size_t i = 0; i < limits.levels + 3; ++i)
        h.AddLevel({"2026-12-22T09:00:00", false, 50, static_cast<int>(i == 5 ? 999 : i), 0});
    const game::PlayStats before = h.StatsOf({false, 50});

    EXPECT_LE(h.tasks().size(), limits.tasks);
    EXPECT_LE(h.levels().size(), limits.levels);
    // The file has to shrink along with the lists. The one line allowed beyond the two limits
    // leaves room for the folded counts.
    EXPECT_LE(LineCount(folder.Read("history.jsonl")), limits.tasks + limits.levels + 1);
    EXPECT_EQ(before.wrong, wrongs);
    EXPECT_EQ(before.timeout, timeouts);
    EXPECT_EQ(before.right + before.wrong + before.timeout, static_cast<int>(total));
    EXPECT_EQ(before.levelsPlayed, static_cast<int>(limits.levels + 3));
    EXPECT_EQ(before.best, 999) << "the best of a folded level is kept";
    ASSERT_FALSE(before.mostMissed.empty());
    // 40 - 0 and 45 - 5 lead with 13 misses each, all answered 39, so this holds whichever of them
    // comes first.
    EXPECT_EQ(before.mostMissed[0].wrongAnswers.count(39), 1u);

    // And all of it reads back from the file the same way.
    PlayHistory again(Path(), limits);
    const game::PlayStats after = again.StatsOf({false, 50});
    EXPECT_EQ(after.levelsPlayed, before.levelsPlayed);
    EXPECT_EQ(after.best, before.best);
    EXPECT_EQ(after.last, before.last);
    EXPECT_EQ(after.wrong, before.wrong);
    EXPECT_EQ(after.timeout, before.timeout);
    EXPECT_EQ(after.right, before.right);
    ASSERT_EQ(after.mostMissed.size(), before.mostMissed.size());
    // Compared place by place, so tasks with equal misses must also keep their order after reading
    // back.
    for (size_t i = 0; i < after.mostMissed.size(); ++i) {
        EXPECT_EQ(after.mostMissed[i].first, before.mostMissed[i].first);
        EXPECT_EQ(after.mostMissed[i].wrongAnswers, before.mostMissed[i].wrongAnswers);
    }
    // The line with the folded counts must be read as a known form too, or it would be skipped
    // with a warning.
    EXPECT_TRUE(trace.Logs("warning").empty());
}

TEST_F(PlayHistoryTest, CsvExportHasALinePerTaskAndLevelAndResetEmptiesTheHistory) {
    PlayHistory h(Path());
    WriteFixture(h);
    const std::string csv = h.ExportCsv(folder.File("history.csv"));
    ASSERT_EQ(csv, folder.File("history.csv"));
    std::istringstream in(folder.Read("history.csv"));
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    // The heading, five tasks and two levels.
    ASSERT_EQ(rows.size(), 1u + 5 + 2);
    EXPECT_EQ(rows[0].rfind("kind,time,operation,range,first,second,result,answers,seconds,outcome", 0), 0u);
    // Several answers share one column, parted by a space, since a comma would shift the columns
    // after it.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "task,2026-12-20T10:00:00,add,20,3,4,7,6 7,3.0,wrong,,,,"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "task,2026-12-20T10:00:00,add,20,3,4,7,,30.0,timeout,,,,"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "level,2026-12-20T10:05:00,add,20,,,,,,,41,,,"), rows.end());
    // Thirteen commas make 14 columns in every row, heading included; columns that don't apply to
    // a kind stay empty.
    for (const auto& row : rows) EXPECT_EQ(std::count(row.begin(), row.end(), ','), 13) << row;

    h.Reset();
    EXPECT_EQ(h.StatsOf({true, 20}).levelsPlayed, 0);
    // A new history on the same path shows that the reset reached the file and not only the lists
    // in memory.
    EXPECT_EQ(PlayHistory(Path()).tasks().size(), 0u);
    EXPECT_TRUE(std::filesystem::exists(folder.File("history.csv"))) << "an export is the parent's to keep";
}

}  // namespace
