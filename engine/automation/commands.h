// The registry of automation commands, shared by scripts (--script) and the control protocol
// (--control). Each module adds its own commands:
//
//     engine::Commands::Add("tilt", {.run = [](const engine::CommandLine& c, const engine::CommandContext&) {
//                                        ...; return engine::Answer::Ok(); },
//                                    .check = CheckThreeNumbers, .usage = "AX AY AZ"});
//
// `check` (optional) validates the arguments without running anything, so a bad script line is
// refused at load; Run() also applies it before `run`. A handler answers with Answer::Ok(fields)
// or Answer::Error(reason); an exception escaping a handler becomes an error answer.
#pragma once

#include "engine/base/status.h"
#include "engine/messages/command_line.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Answer {
public:
    static Answer Ok(nlohmann::json fields = nlohmann::json::object());
    static Answer Error(std::string reason);

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const nlohmann::json& fields() const { return fields_; }
    // {"ok":true, ...fields} or {"ok":false,"error":"..."}
    nlohmann::json ToJson() const;
    std::string ToLine() const;  // ToJson() on one line, no newline

private:
    bool ok_ = true;
    std::string error_;
    nlohmann::json fields_ = nlohmann::json::object();
};

enum class CommandScope { Anywhere, ControlOnly };

struct CommandContext {
    enum class Source { Control, Script };
    Source source = Source::Control;
    std::string origin = "control";  // "FILE:LINE" for a script line
    bool duringFrame = false;        // inside a frame (scripts run at its start) or between frames
};

using CommandHandler = std::function<Answer(const CommandLine&, const CommandContext&)>;
// Ok when the arguments are fine, else the reason.
using CommandCheck = std::function<Status(const CommandLine&)>;

struct CommandSpec {
    CommandHandler run;
    CommandCheck check;
    CommandScope scope = CommandScope::Anywhere;
    std::string usage;  // the arguments, for error messages ("X Y")
};

class Commands {
public:
    // A later Add of the same name replaces the earlier one.
    static void Add(const std::string& name, CommandSpec spec);
    static void Add(const std::string& name, CommandHandler run, CommandScope scope = CommandScope::Anywhere);
    static void Remove(const std::string& name);
    static const CommandSpec* Find(const std::string& name);
    static std::vector<std::string> Names();

    // Whether the line may run from this source: a known command, allowed there, arguments fine.
    static Status Check(const CommandLine& line, CommandContext::Source source);
    static Answer Run(const CommandLine& line, const CommandContext& context);
    static Answer Run(std::string_view text, const CommandContext& context);
};

// Helpers for handlers and checks.
Status ExpectArguments(const CommandLine& line, size_t min, size_t max, const std::string& usage);

}  // namespace engine
