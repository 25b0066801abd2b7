/*
 * Adds the commands that step and end a run, each paired with a check of its arguments; the
 * handlers pass the work to the current Runtime.
 */
#include "engine/runtime/run_commands.h"

#include "engine/automation/commands.h"
#include "engine/base/number_text.h"
#include "engine/core/time.h"
#include "engine/runtime/runtime.h"

namespace engine {
namespace {

Status CheckAdvance(const CommandLine& line) {
    if (Status counted = ExpectArguments(line, 1, 1, "SECONDS"); !counted) return counted;
    const auto seconds = ParseDouble(line.argument(0));
    if (!seconds || *seconds < 0)
        return Status::Error("advance needs a number of seconds, 0 or more, got " + line.argument(0));
    // The limit is refused here with a message, whereas Runtime::Advance would silently clamp to
    // it.
    if (*seconds > Runtime::kMaxAdvanceSeconds) {
        return Status::Error("advance runs at most 86400 seconds (a day of game time) at once, got " + line.argument(0));
    }
    return Status::Ok();
}

Answer Advance(const CommandLine& line, const CommandContext&) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return Answer::Error("no run in progress");
    // Dereferenced without a test because CheckAdvance has already parsed the same argument. At 60
    // frames a second 0.05 runs 3 frames; the count falls short if the run starts stopping.
    const long long frames = runtime->Advance(*ParseDouble(line.argument(0)));
    return Answer::Ok({{"time", Time::timeAsDouble()},
                       {"frame", Time::frameCount()},
                       {"frames", frames},
                       {"stopped", runtime->stopping()}});
}

Answer Quit(const CommandLine&, const CommandContext&) {
    // This only sets a flag: the frame in progress still finishes, and the loops see it through
    // stopping().
    Runtime::RequestQuit();
    return Answer::Ok();
}

}  // namespace

void RegisterRunCommands() {
    Commands::Add("advance", {Advance, CheckAdvance, CommandScope::ControlOnly, "SECONDS"});
    Commands::Add("quit", {Quit, [](const CommandLine& line) { return ExpectArguments(line, 0, 0, ""); },
                           CommandScope::Anywhere, ""});
}

}  // namespace engine
