/*
 * Turns each input line into at most one answer line: Run reads, Execute parses and dispatches,
 * Write sends and flushes. A line that fails to parse is answered with its error, so it does not
 * end the session.
 */
#include "engine/automation/control_session.h"

namespace engine {

std::optional<Answer> ControlSession::Execute(const std::string& text) {
    auto line = CommandLine::Parse(text);
    if (!line) return Answer::Error(line.error());
    if (line->empty()) return std::nullopt;
    return Commands::Run(*line, CommandContext{CommandContext::Source::Control, "control", false});
}

int ControlSession::Run(const std::function<bool()>& stop) {
    int answered = 0;
    std::string line;
    // `stop` is tested before the read, so once it reads true the next line stays unread.
    while (!(stop && stop()) && std::getline(in_, line)) {
        auto answer = Execute(line);
        if (!answer) continue;
        if (!Write(*answer)) break;  // nobody reads the answers any more: end as at end of input
        ++answered;
    }
    return answered;
}

bool ControlSession::Write(const Answer& answer) {
    const std::string text = answer.ToLine() + "\n";
    return std::fputs(text.c_str(), answers_) >= 0 && std::fflush(answers_) == 0;
}

}  // namespace engine
