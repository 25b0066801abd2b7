/*
 * Reads timed commands from text and runs them against game time. ParseScript passes each line
 * that is not blank through ParseLine and stops at the first bad one; ScriptRunner::Add then
 * merges the lines into one queue, and OnFrameStart runs those that are due. Entries before next_
 * have been taken and stay in place, while those from next_ on are kept sorted by time. added_
 * numbers entries across all scripts, which settles the order within a frame.
 */
#include "engine/automation/script.h"

#include "engine/automation/commands.h"
#include "engine/base/number_text.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line); }

// One line of a script; fails with the reason when it is not `at SECONDS command...`.
Status ParseLine(const CommandLine& words, ScriptLine& out) {
    if (words.name() != "at") return Status::Error("expected `at SECONDS command...`");
    if (words.argumentCount() < 2) return Status::Error("expected a time and a command after `at`");
    auto seconds = ParseDouble(words.argument(0));
    if (!seconds || *seconds < 0)
        return Status::Error("expected a time of 0 seconds or more, got " + words.argument(0));
    // The rest of the line is parsed again as a command of its own: `at 1.5 tap-world 0 2` gives
    // time 1.5 and `tap-world` with arguments 0 and 2.
    auto command = CommandLine::Parse(words.Rest(1));
    if (!command) return command.status();
    if (Status allowed = Commands::Check(*command, CommandContext::Source::Script); !allowed) return allowed;
    out.time = *seconds;
    out.command = std::move(*command);
    return Status::Ok();
}

}  // namespace

Result<Script> ParseScript(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        auto words = CommandLine::Parse(raw);
        ScriptLine line;
        line.lineNumber = number;
        // Skipped lines still advance `number`, so an error names the line as an editor shows it.
        if (words && words->empty()) continue;
        const Status parsed = words ? ParseLine(*words, line) : words.status();
        if (!parsed) return Status::Error(Where(file, number) + ": " + parsed.error());
        script.lines.push_back(std::move(line));
    }
    return script;
}

Result<Script> ReadScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Status::Error(file + ": cannot read the script file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), file);
}

void ScriptRunner::Add(const Script& script) {
    for (const ScriptLine& line : script.lines)
        pending_.push_back({line.time, added_++, Where(script.file, line.lineNumber), line.command});
    Sort();
}

void ScriptRunner::Add(double time, CommandLine command, std::string origin) {
    pending_.push_back({time, added_++, std::move(origin), std::move(command)});
    Sort();
}

void ScriptRunner::Sort() {
    // Only the entries not yet run are reordered.
    std::stable_sort(pending_.begin() + static_cast<std::ptrdiff_t>(next_), pending_.end(),
                     [](const Entry& a, const Entry& b) { return a.time < b.time; });
}

std::optional<double> ScriptRunner::SecondsUntilDue() const {
    if (next_ >= pending_.size()) return kNeverDue;
    // The gap is measured in game time and converted to real seconds; an overdue entry gives 0,
    // not a negative wait.
    return std::max(0.0, Time::RealSecondsFor(pending_[next_].time - Time::timeAsDouble()));
}

void ScriptRunner::OnFrameStart() {
    // The small margin lets a command run on the frame meant for it when rounding leaves the clock
    // a hair short.
    const double now = Time::timeAsDouble() + kTimeEpsilon;
    size_t end = next_;
    while (end < pending_.size() && pending_[end].time <= now) ++end;
    if (end == next_) return;
    // Due this frame: run in file order, whatever their times.
    std::vector<Entry> due(pending_.begin() + static_cast<std::ptrdiff_t>(next_),
                           pending_.begin() + static_cast<std::ptrdiff_t>(end));
    // The due entries are copied and next_ is moved before anything runs, so a command that leads
    // to Add can grow or sort pending_ without disturbing this batch.
    next_ = end;
    // With `at 2 A` written above `at 1 B`, a long frame that reaches 2.5 finds both due and runs
    // A first.
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : due) {
        CommandContext context{CommandContext::Source::Script, e.origin, true};
        const Answer answer = Commands::Run(e.command, context);
        // A failed command is logged and the remaining due commands still run.
        if (!answer.ok()) Log::Warning(e.origin + ": " + e.command.name() + ": " + answer.error());
    }
}

}  // namespace engine

