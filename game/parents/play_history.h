// The play history shown on the parents' page: one line per task (when, which sum, the answers
// given, how long it took, how it ended) and one per finished level (its score), kept in
// history.jsonl beside the stored progress. It stays within a bound: when it grows past its
// limits (4000 tasks, 400 levels), the oldest are folded into per-sum and per-range
// counts on one "earlier" line, so the page's counts and its ten most missed sums stay whole.
// The history never touches the stored progress; a failure here only costs history.
#pragma once

#include "engine/services/json_lines_file.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace game {

enum class TaskOutcome { Right, Wrong, Timeout };  // right at the first try; a wrong answer first; no answer

struct TaskLine {
    std::string time;  // local date and time, ISO
    bool add = true;
    int range = 10;
    int first = 0, second = 0, result = 0;
    std::vector<int> answers;  // in the order given
    double seconds = 0;        // from posing to the end of the task
    TaskOutcome outcome = TaskOutcome::Right;
};

struct LevelLine {
    std::string time;
    bool add = true;
    int range = 10;
    int score = 0;
    int missed = 0;
};

// Which level menu entry a history belongs to.
struct PlayKind {
    bool add = true;
    int range = 10;
    auto operator<=>(const PlayKind&) const = default;
};

// A sum and how it went, over every time it was posed.
struct SumRecord {
    int first = 0, second = 0, result = 0;
    int right = 0, wrong = 0, timeout = 0;
    std::map<int, int> wrongAnswers;  // the number given -> how often
    int missed() const { return wrong + timeout; }
};

struct PlayStats {
    int levelsPlayed = 0;
    std::optional<int> best, last;
    std::vector<std::pair<std::string, int>> scores;  // (time, score) of the kept levels, oldest first
    int right = 0, wrong = 0, timeout = 0;
    std::vector<SumRecord> mostMissed;  // at most ten, most missed first
};

// About 150 bytes a task: the file stays under a megabyte.
struct PlayHistoryLimits {
    size_t tasks = 4000;
    size_t levels = 400;
};

class PlayHistory {
public:
    static constexpr size_t kMostMissed = 10;
    using Limits = PlayHistoryLimits;

    explicit PlayHistory(std::string path, Limits limits = {});
    const Limits& limits() const { return limits_; }

    const std::string& path() const { return file_.path(); }
    void AddTask(const TaskLine& task);
    void AddLevel(const LevelLine& level);
    // Empties the history (the stored progress and best scores stay).
    void Reset();
    // Writes every line as CSV; the file's path, or empty (and an error line) on failure.
    std::string ExportCsv(const std::string& csvPath) const;

    PlayStats StatsOf(PlayKind kind) const;
    const std::vector<TaskLine>& tasks() const { return tasks_; }
    const std::vector<LevelLine>& levels() const { return levels_; }
    const engine::JsonLinesFile& file() const { return file_; }

private:
    struct Earlier {
        std::map<PlayKind, int> levelsPlayed;
        std::map<PlayKind, int> best;
        std::map<std::tuple<bool, int, int, int>, SumRecord> sums;  // (add, range, first, second)
        bool empty() const { return levelsPlayed.empty() && sums.empty(); }
    };
    void Read();
    void FoldIfTooLong();
    void Rewrite();
    static void Count(SumRecord& sum, const TaskLine& task);

    engine::JsonLinesFile file_;
    Limits limits_;
    std::vector<TaskLine> tasks_;
    std::vector<LevelLine> levels_;
    Earlier earlier_;
    int unknownLines_ = 0;
};

const char* OutcomeName(TaskOutcome outcome);
nlohmann::json ToJson(const TaskLine& task);
nlohmann::json ToJson(const LevelLine& level);
// False for a line that is not a task of the history's form (wrong kinds, numbers out of range).
bool FromJson(const nlohmann::json& j, TaskLine& task);
bool FromJson(const nlohmann::json& j, LevelLine& level);

}  // namespace game
