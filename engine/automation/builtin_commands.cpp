/*
 * Implements the engine's commands as handlers, most of them paired with an argument check, and
 * registers them by name. Commands::Run() applies the check before the handler, so handlers index
 * their arguments without counting them again. They act on the current world, the bus or the
 * automation hooks and answer with JSON fields or a reason. `set` and `call` share Target() to
 * reach a component; `screenshot` may answer before its work is done.
 */
#include "engine/automation/builtin_commands.h"

#include "engine/automation/automation_hooks.h"
#include "engine/automation/commands.h"
#include "engine/automation/object_description.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/json_fields.h"
#include "engine/messages/notification_bus.h"
#include "engine/messages/object_lookup.h"
#include "engine/messages/payload.h"
#include "engine/scenes/scene_manager.h"

namespace engine {
namespace {

// A single argument as given, or the rest of the line when it was written with spaces unquoted.
std::string WholeArgument(const CommandLine& line, size_t i) {
    // `objects` has no check and may come without an argument; the empty string then acts as a
    // prefix that fits every name.
    if (i >= line.argumentCount()) return {};
    // `query Main Camera` counts two arguments, so the path is taken with Rest(0) instead of
    // stopping at "Main".
    return line.argumentCount() == i + 1 ? line.argument(i) : line.Rest(i);
}

// ---- post -----------------------------------------------------------------------------------

Status CheckPost(const CommandLine& line) {
    if (Status counted = ExpectArguments(line, 1, 5, std::string("NAME ") + kPayloadUsage); !counted) return counted;
    // Parsed here only for its error; Post() parses the payload again to get the value.
    return ParsePayload(line, 1, false).status();
}

Answer Post(const CommandLine& line, const CommandContext&) {
    auto payload = ParsePayload(line, 1);
    if (!payload) return Answer::Error(payload.error());
    // The count is passed on as it is: a post that reaches nobody still answers ok, with
    // "delivered" 0.
    const int delivered = Bus().Post(Notification(nullptr, line.argument(0), *payload), "script");
    return Answer::Ok({{"delivered", delivered}});
}

// ---- inspection -----------------------------------------------------------------------------

Answer Query(const CommandLine& line, const CommandContext&) {
    const std::string path = WholeArgument(line, 0);
    GameObject* object = FindObjectForCommand(World::Current(), path, true);
    if (!object) return Answer::Error("no object " + path);
    return Answer::Ok({{"object", DescribeObject(*object)}});
}

Answer Objects(const CommandLine& line, const CommandContext&) {
    // The prefix is compared with the object's own name, though the answer lists paths. rfind()
    // from position 0 can match only at the start of the name.
    const std::string prefix = WholeArgument(line, 0);
    nlohmann::json paths = nlohmann::json::array();
    for (GameObject* o : ActiveObjects(World::Current()))
        if (o->name().rfind(prefix, 0) == 0) paths.push_back(UniquePath(World::Current(), *o));
    return Answer::Ok({{"objects", paths}});
}

Answer Find(const CommandLine& line, const CommandContext&) {
    const std::string& type = line.argument(0);
    nlohmann::json paths = nlohmann::json::array();
    for (GameObject* o : ActiveObjects(World::Current()))
        if (FindComponentByTypeName(*o, type)) paths.push_back(UniquePath(World::Current(), *o));
    // An empty list is a good answer for a registered type that no active object carries; only a
    // name the registry does not know either, such as a misspelt one, is an error.
    if (paths.empty() && !ComponentRegistry::Find(type)) return Answer::Error("unknown component type " + type);
    return Answer::Ok({{"objects", paths}});
}

Answer State(const CommandLine&, const CommandContext&) {
    return Answer::Ok({{"scene", SceneManager::Current().activeSceneName()},
                       {"time", Time::timeAsDouble()},
                       {"frame", Time::frameCount()},
                       {"gameState", Automation::GameStateFields()}});
}

// ---- set and call ---------------------------------------------------------------------------

// The object at PATH (inactive ones too) and its component TYPE, or why there is none.
Result<Component*> Target(const CommandLine& line) {
    GameObject* object = FindObjectForCommand(World::Current(), line.argument(0), true);
    if (!object) return Status::Error("no object " + line.argument(0));
    Component* c = FindComponentByTypeName(*object, line.argument(1));
    if (!c) return Status::Error("no component " + line.argument(1) + " on " + object->path());
    return c;
}

Status CheckSet(const CommandLine& line) {
    // There is no upper limit because JSON written with spaces splits into several arguments;
    // Rest(3) takes them together as one value.
    if (Status counted = ExpectArguments(line, 4, SIZE_MAX, "PATH TYPE FIELD JSON"); !counted) return counted;
    // With exceptions switched off, parse() returns a discarded value for bad text, which becomes
    // a plain error here.
    if (nlohmann::json::parse(line.Rest(3), nullptr, false).is_discarded())
        return Status::Error("set: the value is not JSON: " + line.Rest(3));
    return Status::Ok();
}

Answer Set(const CommandLine& line, const CommandContext&) {
    const Result<Component*> target = Target(line);
    if (!target) return Answer::Error(target.error());
    Component* c = *target;
    const std::string& field = line.argument(2);
    // This parse may throw, but CheckSet() has already accepted the same text by the time
    // Commands::Run() gets here.
    if (Status set = SetField(*c, field, nlohmann::json::parse(line.Rest(3))); !set) return Answer::Error(set.error());
    // The field is read back after the write, so the answer shows what the component now reports,
    // not what was sent. A field absent from the dump gives null.
    const nlohmann::json fields = DumpFields(*c);
    return Answer::Ok({{"value", fields.contains(field) ? fields[field] : nlohmann::json()}});
}

bool ArgumentFits(const Operation& op, const Value& v) {
    // An operation that takes the whole notification is given the payload inside it, so any kind
    // will do.
    if (op.takesNotification) return true;
    switch (op.argument) {
        case Value::Kind::None: return v.isNone();
        // An Int widens to Float, but not the reverse: a Float sent to an Int operation reaches
        // the exact match in the default case and is refused.
        case Value::Kind::Float: return v.is(Value::Kind::Float) || v.is(Value::Kind::Int);
        // None stands for "no object", so an object argument may be left empty.
        case Value::Kind::Object: return v.is(Value::Kind::Object) || v.isNone();
        default: return v.is(op.argument);
    }
}

std::string Takes(const Operation& op) {
    if (op.argument == Value::Kind::None) return "no argument";
    const std::string kind = KindName(op.argument);
    return (kind[0] == 'i' || kind[0] == 'o' ? "an " : "a ") + kind;
}

Status CheckCall(const CommandLine& line) {
    if (Status counted = ExpectArguments(line, 3, 7, std::string("PATH TYPE OPERATION ") + kPayloadUsage); !counted)
        return counted;
    // Only the text of the line is checked here. Whether the object, component and operation exist
    // is left to Call(), since that depends on the world at the time the command runs.
    return ParsePayload(line, 3, false).status();
}

Answer Call(const CommandLine& line, const CommandContext&) {
    const Result<Component*> target = Target(line);
    if (!target) return Answer::Error(target.error());
    Component* c = *target;
    const std::string& name = line.argument(2);
    const Operation* op = c->GetType().FindOperation(name);
    if (!op) return Answer::Error(c->typeName() + " has no operation " + name);
    auto payload = ParsePayload(line, 3);
    if (!payload) return Answer::Error(payload.error());
    // The kind must be tested before invoke(), which receives the payload without any further test
    // here.
    if (!ArgumentFits(*op, *payload)) return Answer::Error(c->typeName() + "." + name + " takes " + Takes(*op));
    op->invoke(*c, Notification(nullptr, name, *payload));
    return Answer::Ok();
}

// ---- screenshot -----------------------------------------------------------------------------

Answer Screenshot(const CommandLine& line, const CommandContext& context) {
    const std::string file = WholeArgument(line, 0);
    // Asked before the deferred branch, so that a missing renderer is reported in the answer and
    // not only in the log at the end of the frame.
    if (!Automation::HasScreenshotHandler()) return Answer::Error("screenshots need the renderer, and none is installed");
    if (context.duringFrame) {
        // A script runs at the start of a frame; the picture of that frame exists once it is drawn.
        World::Current().AtEndOfFrame([file, origin = context.origin] {
            // The command has already answered "pending" by now, so a failure can only be logged.
            // The file and origin are copied into the lambda because the line and context may be
            // gone.
            const Status saved = Automation::SaveScreenshot(file);
            if (!saved) Log::Error(origin + ": screenshot " + file + ": " + saved.error());
        });
        return Answer::Ok({{"file", file}, {"pending", true}});
    }
    if (Status saved = Automation::SaveScreenshot(file); !saved) return Answer::Error(saved.error());
    return Answer::Ok({{"file", file}});
}

CommandCheck Arguments(size_t min, size_t max, std::string usage) {
    // Captures by value, as the returned check is stored in the registry and outlives this call.
    return [=](const CommandLine& line) { return ExpectArguments(line, min, max, usage); };
}

}  // namespace

void RegisterBuiltinCommands() {
    const auto control = CommandScope::ControlOnly;
    const auto any = CommandScope::Anywhere;
    // Only `post` and `screenshot` are open to scripts; the other commands here are for the
    // control protocol.
    Commands::Add("post", {Post, CheckPost, any, std::string("NAME ") + kPayloadUsage});
    Commands::Add("query", {Query, Arguments(1, SIZE_MAX, "PATH"), control, "PATH"});
    // With a null check any number of arguments is accepted, including none.
    Commands::Add("objects", {Objects, nullptr, control, "[PREFIX]"});
    Commands::Add("find", {Find, Arguments(1, 1, "TYPE"), control, "TYPE"});
    Commands::Add("state", {State, Arguments(0, 0, ""), control, ""});
    Commands::Add("set", {Set, CheckSet, control, "PATH TYPE FIELD JSON"});
    Commands::Add("call", {Call, CheckCall, control, std::string("PATH TYPE OPERATION ") + kPayloadUsage});
    Commands::Add("screenshot", {Screenshot, Arguments(1, SIZE_MAX, "FILE"), any, "FILE"});
}

}  // namespace engine
