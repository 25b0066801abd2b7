/*
 * Keeps play results as JSON lines, in memory and in a file, and derives statistics and a CSV from
 * them. The constructor reads the file; AddTask() and AddLevel() then add each record to its list
 * and to the file. When a list outgrows its limit, its oldest records are folded into the totals
 * of earlier_ and the file is rewritten. StatsOf() and ExportCsv() combine those totals with the
 * lists, so a record must be in one or the other, never in both.
 */
#include "game/parents/play_history.h"

#include "engine/core/log.h"
#include "engine/services/atomic_file.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using nlohmann::json;

constexpr int kLargestNumber = 200;  // no range makes a sum, a result or an answer beyond it
// A task line with more answers than this is refused when it is read.
constexpr size_t kMostAnswers = 8;

bool KnownRange(int range) { return range == 10 || range == 20 || range == 30 || range == 50 || range == 100; }

bool ReadInt(const json& j, const char* key, int& out, int lowest, int highest) {
    const auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Compared as int64_t before narrowing, so 5000000000 is refused and not cut down to some int.
    // On failure out keeps its value.
    const auto v = it->get<int64_t>();
    if (v < lowest || v > highest) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadNumber(const json& j, const char* key, int& out) { return ReadInt(j, key, out, 0, kLargestNumber); }

bool ReadOperation(const json& j, bool& add) {
    const auto it = j.find("op");
    if (it == j.end() || !it->is_string()) return false;
    if (*it == "add") add = true;
    else if (*it == "sub") add = false;
    else return false;
    return true;
}

bool ReadKind(const json& j, PlayKind& kind) {
    // The bounds alone would let 37 through; KnownRange() then admits only the ranges in use.
    return ReadOperation(j, kind.add) && ReadInt(j, "range", kind.range, 10, 100) && KnownRange(kind.range);
}

bool ReadTime(const json& j, std::string& time) {
    const auto it = j.find("time");
    // Only the type and length are checked here; CsvTime() looks at the characters when exporting.
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().size() > 40) return false;
    time = it->get<std::string>();
    return true;
}

std::optional<TaskOutcome> OutcomeFromName(const json& j) {
    if (!j.is_string()) return std::nullopt;
    // Compares with the words OutcomeName() writes, so reading and writing cannot drift apart. A
    // new outcome has to be added to this list too.
    for (TaskOutcome o : {TaskOutcome::Right, TaskOutcome::Wrong, TaskOutcome::Timeout})
        if (j == OutcomeName(o)) return o;
    return std::nullopt;
}

const char* OperationName(bool add) { return add ? "add" : "sub"; }

std::string CsvTime(const std::string& time) {
    // Times are written by the game; anything else in a cell is left out rather than quoted.
    for (char c : time)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == 'T')) return "";
    return time;
}

}  // namespace

const char* OutcomeName(TaskOutcome outcome) {
    switch (outcome) {
        case TaskOutcome::Right: return "right";
        case TaskOutcome::Wrong: return "wrong";
        case TaskOutcome::Timeout: return "timeout";
    }
    return "right";
}

json ToJson(const TaskLine& t) {
    // Seconds are kept to one decimal: 3.14 becomes 31.4, rounds to 31 and is stored as 3.1.
    return {{"kind", "task"},     {"time", t.time},        {"op", OperationName(t.add)},
            {"range", t.range},   {"first", t.first},      {"second", t.second},
            {"result", t.result}, {"answers", t.answers},  {"seconds", std::round(t.seconds * 10) / 10},
            {"outcome", OutcomeName(t.outcome)}};
}

json ToJson(const LevelLine& l) {
    return {{"kind", "level"}, {"time", l.time},   {"op", OperationName(l.add)}, {"range", l.range},
            {"score", l.score}, {"missed", l.missed}};
}

bool FromJson(const json& j, TaskLine& t) {
    // Fields are filled as they are checked, so after a false return t may be half set and has to
    // be thrown away, as Read() does.
    PlayKind kind;
    if (!ReadTime(j, t.time) || !ReadKind(j, kind) || !ReadNumber(j, "first", t.first) ||
        !ReadNumber(j, "second", t.second) || !ReadNumber(j, "result", t.result))
        return false;
    t.add = kind.add;
    t.range = kind.range;
    const auto answers = j.find("answers");
    if (answers == j.end() || !answers->is_array() || answers->size() > kMostAnswers) return false;
    t.answers.clear();
    for (const auto& a : *answers) {
        if (!a.is_number_integer() || a.get<int64_t>() < 0 || a.get<int64_t>() > kLargestNumber) return false;
        t.answers.push_back(a.get<int>());
    }
    const auto seconds = j.find("seconds");
    // Written as !(x >= 0), the test refuses NaN as well as negative numbers.
    if (seconds == j.end() || !seconds->is_number() || !(seconds->get<double>() >= 0) || seconds->get<double>() > 86400)
        return false;
    t.seconds = seconds->get<double>();
    // A missing outcome becomes a null value, which is not a string, so the line is refused.
    const auto outcome = OutcomeFromName(j.value("outcome", json()));
    if (!outcome) return false;
    t.outcome = *outcome;
    return true;
}

bool FromJson(const json& j, LevelLine& l) {
    PlayKind kind;
    if (!ReadTime(j, l.time) || !ReadKind(j, kind) || !ReadInt(j, "score", l.score, -1000000, 1000000) ||
        !ReadInt(j, "missed", l.missed, 0, 100000))
        return false;
    l.add = kind.add;
    l.range = kind.range;
    return true;
}

// Read() takes its lines from file_, which therefore has to be set up first. Nothing is folded
// here; a list over its limit waits for the next added record.
PlayHistory::PlayHistory(std::string path, Limits limits) : file_(std::move(path)), limits_(limits) { Read(); }

void PlayHistory::Count(SumRecord& sum, const TaskLine& task) {
    // The record may have just been created by a map lookup, so the sum itself is filled in each
    // time.
    sum.first = task.first;
    sum.second = task.second;
    sum.result = task.result;
    switch (task.outcome) {
        case TaskOutcome::Right: ++sum.right; break;
        case TaskOutcome::Wrong: ++sum.wrong; break;
        case TaskOutcome::Timeout: ++sum.timeout; break;
    }
    // The outcome counts once per task, but each wrong answer counts by itself: 7+5 answered 11,
    // 11, 12 with outcome Right adds one to right and two to wrongAnswers[11].
    for (int answer : task.answers)
        if (answer != task.result) ++sum.wrongAnswers[answer];
}

void PlayHistory::Read() {
    for (const json& line : file_.lines()) {
        const std::string kind = line.value("kind", "");
        TaskLine task;
        LevelLine level;
        if (kind == "task" && FromJson(line, task)) {
            tasks_.push_back(std::move(task));
        } else if (kind == "level" && FromJson(line, level)) {
            levels_.push_back(std::move(level));
        } else if (kind == "earlier" && line.contains("levels") && line["levels"].is_array() && line.contains("sums") &&
                   line["sums"].is_array()) {
            for (const json& l : line["levels"]) {
                PlayKind k;
                int played = 0, best = 0;
                // A bad entry is left out by itself; the rest of the totals line is still used.
                if (!ReadKind(l, k) || !ReadInt(l, "played", played, 0, 10000000)) continue;
                earlier_.levelsPlayed[k] += played;
                // The count() check matters for negative scores: without it a best of -5 would
                // lose to the 0 of a newly made entry.
                if (ReadInt(l, "best", best, -1000000, 1000000))
                    earlier_.best[k] = earlier_.best.count(k) ? std::max(earlier_.best[k], best) : best;
            }
            for (const json& s : line["sums"]) {
                PlayKind k;
                SumRecord sum;
                if (!ReadKind(s, k) || !ReadNumber(s, "first", sum.first) || !ReadNumber(s, "second", sum.second) ||
                    !ReadNumber(s, "result", sum.result) || !ReadInt(s, "right", sum.right, 0, 10000000) ||
                    !ReadInt(s, "wrong", sum.wrong, 0, 10000000) || !ReadInt(s, "timeout", sum.timeout, 0, 10000000))
                    continue;
                // Each answer is a pair of number and times, so [11, 2] means that 11 was given
                // twice. A malformed pair is skipped and the sum is kept.
                for (const json& a : s.value("answers", json::array())) {
                    if (a.is_array() && a.size() == 2 && a[0].is_number_integer() && a[1].is_number_integer() &&
                        a[0].get<int64_t>() >= 0 && a[0].get<int64_t>() <= kLargestNumber && a[1].get<int64_t>() > 0 &&
                        a[1].get<int64_t>() < 10000000)
                        sum.wrongAnswers[a[0].get<int>()] += a[1].get<int>();
                }
                // Assigned and not added up, since Rewrite() writes each sum once.
                earlier_.sums[{k.add, k.range, sum.first, sum.second}] = sum;
            }
        } else {
            // Skipped lines are only counted, not kept, so the next Rewrite() leaves them out of
            // the file.
            ++unknownLines_;
        }
    }
    if (unknownLines_ > 0)
        engine::Log::Warning(path() + ": " + std::to_string(unknownLines_) + " line" + (unknownLines_ == 1 ? "" : "s") +
                             " of an unknown form skipped");
}

void PlayHistory::AddTask(const TaskLine& task) {
    tasks_.push_back(task);
    // Normally this adds just one line to the file. Folding comes last because it writes out the
    // whole lists, which must already hold the new record.
    file_.Append(ToJson(task));
    FoldIfTooLong();
}

void PlayHistory::AddLevel(const LevelLine& level) {
    levels_.push_back(level);
    file_.Append(ToJson(level));
    FoldIfTooLong();
}

void PlayHistory::Reset() {
    tasks_.clear();
    levels_.clear();
    // The folded totals have to go too, or old counts would return in StatsOf() and in the next
    // rewrite.
    earlier_ = Earlier{};
    file_.Rewrite({});
}

// A quarter below the bound, so that folding happens once in a long while, not at every task.
void PlayHistory::FoldIfTooLong() {
    if (tasks_.size() <= limits_.tasks && levels_.size() <= limits_.levels) return;
    if (tasks_.size() > limits_.tasks) {
        // With a limit of 100, the 101st task folds 101 - 75 = 26 and leaves 75, so the next fold
        // comes 26 tasks later.
        const size_t fold = tasks_.size() - limits_.tasks * 3 / 4;
        // Records are appended at the end, so the front of the list holds the oldest. They are
        // erased only after the loop, which still refers to them.
        for (size_t i = 0; i < fold; ++i) {
            const TaskLine& t = tasks_[i];
            Count(earlier_.sums[{t.add, t.range, t.first, t.second}], t);
        }
        tasks_.erase(tasks_.begin(), tasks_.begin() + static_cast<std::ptrdiff_t>(fold));
    }
    if (levels_.size() > limits_.levels) {
        const size_t fold = levels_.size() - limits_.levels * 3 / 4;
        // Only the number of levels and the best score survive folding; the times and single
        // scores are gone, and with them their points in the chart.
        for (size_t i = 0; i < fold; ++i) {
            const LevelLine& l = levels_[i];
            const PlayKind k{l.add, l.range};
            ++earlier_.levelsPlayed[k];
            // The right side is evaluated before best[k] creates its entry, as C++17 guarantees
            // for assignment, so count(k) still tells whether there was a best before.
            earlier_.best[k] = earlier_.best.count(k) ? std::max(earlier_.best[k], l.score) : l.score;
        }
        levels_.erase(levels_.begin(), levels_.begin() + static_cast<std::ptrdiff_t>(fold));
    }
    // One rewrite serves both lists, after both have been shortened.
    Rewrite();
}

void PlayHistory::Rewrite() {
    std::vector<json> lines;
    if (!earlier_.empty()) {
        json levels = json::array(), sums = json::array();
        // Operation and range come from the map key.
        for (const auto& [k, played] : earlier_.levelsPlayed) {
            json l = {{"op", OperationName(k.add)}, {"range", k.range}, {"played", played}};
            if (earlier_.best.count(k)) l["best"] = earlier_.best.at(k);
            levels.push_back(l);
        }
        for (const auto& [key, s] : earlier_.sums) {
            json answers = json::array();
            // Each pair becomes an array of two numbers, the form Read() expects.
            for (const auto& [given, times] : s.wrongAnswers) answers.push_back({given, times});
            sums.push_back({{"op", OperationName(std::get<0>(key))}, {"range", std::get<1>(key)}, {"first", s.first},
                            {"second", s.second}, {"result", s.result}, {"right", s.right}, {"wrong", s.wrong},
                            {"timeout", s.timeout}, {"answers", answers}});
        }
        lines.push_back({{"kind", "earlier"}, {"levels", levels}, {"sums", sums}});
    }
    // Levels and tasks are written as two blocks, so their order relative to each other is lost.
    // Read() sorts them into separate lists anyway, and within each list the order stays.
    for (const LevelLine& l : levels_) lines.push_back(ToJson(l));
    for (const TaskLine& t : tasks_) lines.push_back(ToJson(t));
    file_.Rewrite(std::move(lines));
}

PlayStats PlayHistory::StatsOf(PlayKind kind) const {
    PlayStats stats;
    // Starts from the folded totals, to which the loop adds the remaining levels. Folded levels
    // have no entry in scores, so levelsPlayed can be larger than the number of scores, and last
    // stays empty if all levels of this kind were folded.
    if (auto it = earlier_.levelsPlayed.find(kind); it != earlier_.levelsPlayed.end()) stats.levelsPlayed = it->second;
    if (auto it = earlier_.best.find(kind); it != earlier_.best.end()) stats.best = it->second;
    for (const LevelLine& l : levels_) {
        if (l.add != kind.add || l.range != kind.range) continue;
        ++stats.levelsPlayed;
        stats.scores.emplace_back(l.time, l.score);
        stats.best = stats.best ? std::max(*stats.best, l.score) : l.score;
        // Overwritten by each match, so the most recently added level remains.
        stats.last = l.score;
    }
    std::map<std::pair<int, int>, SumRecord> sums;
    // Works on copies, so counting the newer tasks on top does not change earlier_. A sum with 2
    // wrong in the totals and 1 in tasks_ shows 3.
    for (const auto& [key, s] : earlier_.sums)
        if (std::get<0>(key) == kind.add && std::get<1>(key) == kind.range) sums[{s.first, s.second}] = s;
    for (const TaskLine& t : tasks_)
        if (t.add == kind.add && t.range == kind.range) Count(sums[{t.first, t.second}], t);
    for (const auto& [key, s] : sums) {
        // Every sum counts here, also those that the cut to kMostMissed removes from the list
        // below.
        stats.right += s.right;
        stats.wrong += s.wrong;
        stats.timeout += s.timeout;
        if (s.missed() > 0) stats.mostMissed.push_back(s);
    }
    // Equal counts keep the map's order by first and then second number, so 3+4 comes before 7+5.
    std::stable_sort(stats.mostMissed.begin(), stats.mostMissed.end(),
                     [](const SumRecord& a, const SumRecord& b) { return a.missed() > b.missed(); });
    if (stats.mostMissed.size() > kMostMissed) stats.mostMissed.resize(kMostMissed);
    return stats;
}

std::string PlayHistory::ExportCsv(const std::string& csvPath) const {
    // The header has 14 columns, so each row below needs 13 commas, with empty cells where a kind
    // has no value. A new column means changing all three row forms.
    std::string text = "kind,time,operation,range,first,second,result,answers,seconds,outcome,score,right,wrong,timeouts\n";
    for (const auto& [key, s] : earlier_.sums) {
        std::string answers;
        // Totals give answers with their counts, as in "11x2 13x1"; a task row lists the single
        // answers in order, as in "11 12".
        for (const auto& [given, times] : s.wrongAnswers)
            answers += (answers.empty() ? "" : " ") + std::to_string(given) + "x" + std::to_string(times);
        text += "earlier,," + std::string(OperationName(std::get<0>(key))) + "," + std::to_string(std::get<1>(key)) + "," +
                std::to_string(s.first) + "," + std::to_string(s.second) + "," + std::to_string(s.result) + "," +
                answers + ",,,," + std::to_string(s.right) + "," + std::to_string(s.wrong) + "," +
                std::to_string(s.timeout) + "\n";
    }
    for (const LevelLine& l : levels_)
        text += "level," + CsvTime(l.time) + "," + OperationName(l.add) + "," + std::to_string(l.range) + ",,,,,,," +
                std::to_string(l.score) + ",,,\n";
    for (const TaskLine& t : tasks_) {
        std::string answers;
        for (int a : t.answers) answers += (answers.empty() ? "" : " ") + std::to_string(a);
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", t.seconds);
        text += "task," + CsvTime(t.time) + "," + OperationName(t.add) + "," + std::to_string(t.range) + "," +
                std::to_string(t.first) + "," + std::to_string(t.second) + "," + std::to_string(t.result) + "," +
                answers + "," + seconds + "," + OutcomeName(t.outcome) + ",,,,\n";
    }
    if (const engine::Status written = engine::FileIo::WriteAtomically(csvPath, text); !written) {
        engine::Log::Error("cannot export the play history: " + written.error());
        // ParentsPage::ExportCsv() takes the empty string as the sign of failure; on success the
        // path comes back.
        return "";
    }
    return csvPath;
}

}  // namespace game
