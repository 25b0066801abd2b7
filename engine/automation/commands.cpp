/*
 * Keeps the registry of commands by name and runs lines through it. Text is parsed into a
 * CommandLine, Check() tests its name, scope and arguments, and then the handler runs. A refusal
 * at any of these steps, or a std::exception from a check or handler, comes back as an error
 * Answer, which ToJson() and ToLine() turn into a reply.
 */
#include "engine/automation/commands.h"

#include <exception>
#include <map>

namespace engine {
namespace {

std::map<std::string, CommandSpec>& Registry() {
    static std::map<std::string, CommandSpec> registry;
    return registry;
}

}  // namespace

Answer Answer::Ok(nlohmann::json fields) {
    Answer a;
    // Anything but an object is dropped, since fields are merged by key: Ok(5) answers just
    // {"ok":true}.
    if (fields.is_object()) a.fields_ = std::move(fields);
    return a;
}

Answer Answer::Error(std::string reason) {
    Answer a;
    a.ok_ = false;
    a.error_ = reason.empty() ? "failed" : std::move(reason);
    return a;
}

nlohmann::json Answer::ToJson() const {
    if (!ok_) return {{"ok", false}, {"error", error_}};
    nlohmann::json out = {{"ok", true}};
    // A field named "ok" cannot override the outcome: {"ok":false,"n":1} becomes
    // {"ok":true,"n":1}.
    for (auto& [key, value] : fields_.items())
        if (key != "ok") out[key] = value;
    return out;
}

std::string Answer::ToLine() const {
    // "ok" leads, so a reader can tell success from the first characters of the line.
    nlohmann::ordered_json line;
    // This needs ordered_json: plain json sorts its keys, which would put "error" or "delivered"
    // ahead of "ok".
    line["ok"] = ok_;
    if (!ok_) {
        line["error"] = error_;
    } else {
        for (auto& [key, value] : fields_.items())
            if (key != "ok") line[key] = value;
    }
    // Invalid UTF-8 in a name or text must not stop the answer from being written.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Commands::Add(const std::string& name, CommandSpec spec) { Registry()[name] = std::move(spec); }

void Commands::Add(const std::string& name, CommandHandler run, CommandScope scope) {
    Add(name, CommandSpec{std::move(run), nullptr, scope, ""});
}

void Commands::Remove(const std::string& name) { Registry().erase(name); }

// The pointer leads into the map. Adding other names does not move it, but Remove() of this name
// leaves it dangling.
const CommandSpec* Commands::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

// The names come out sorted, as the map is ordered by key.
std::vector<std::string> Commands::Names() {
    std::vector<std::string> names;
    for (auto& [name, spec] : Registry()) names.push_back(name);
    return names;
}

Status Commands::Check(const CommandLine& line, CommandContext::Source source) {
    if (line.empty()) return Status::Error("no command");
    const CommandSpec* spec = Find(line.name());
    if (!spec) return Status::Error("unknown command " + line.name());
    if (spec->scope == CommandScope::ControlOnly && source == CommandContext::Source::Script)
        return Status::Error(line.name() + " is a control command; a script cannot use it");
    if (!spec->check) return Status::Ok();
    try {
        return spec->check(line);
    } catch (const std::exception& e) {
        return Status::Error(line.name() + ": " + e.what());
    }
}

Answer Commands::Run(const CommandLine& line, const CommandContext& context) {
    // Checked again even if the caller did so at load, because commands may have been added or
    // removed since. A line that passes has a known name, so Find() below is not tested for
    // nullptr.
    if (Status fine = Check(line, context.source); !fine) return Answer::Error(fine.error());
    const CommandSpec* spec = Find(line.name());
    if (!spec->run) return Answer::Error(line.name() + " cannot run here");
    try {
        return spec->run(line, context);
    } catch (const std::exception& e) {
        return Answer::Error(line.name() + ": " + e.what());
    }
}

Answer Commands::Run(std::string_view text, const CommandContext& context) {
    auto line = CommandLine::Parse(text);
    if (!line) return Answer::Error(line.error());
    return Run(*line, context);
}

Status ExpectArguments(const CommandLine& line, size_t min, size_t max, const std::string& usage) {
    const size_t n = line.argumentCount();
    // Both bounds are inclusive, and a max of SIZE_MAX means no upper limit.
    if (n >= min && n <= max) return Status::Ok();
    return Status::Error("usage: " + line.name() + (usage.empty() ? "" : " " + usage));
}

}  // namespace engine
