/*
 * Turns a call described by strings into a real one. Invoke resolves the target, parses the
 * argument, wraps the value in a notification and calls the named operation, returning how many
 * calls were made. It returns 0 for a missing target, a bad argument or an operation nobody has,
 * and the log tells which.
 */
#include "engine/ui/operation_binding.h"

#include "engine/base/number_text.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/messages/command_line.h"
#include "engine/messages/notification_bus.h"
#include "engine/messages/payload.h"

namespace engine {
namespace {

bool StartsWithKind(const std::string& text) {
    // Without a space the whole text is the first word, so a lone "int" is read as a typed payload
    // and not as bare text.
    const std::string first = text.substr(0, text.find(' '));
    return first == "int" || first == "float" || first == "bool" || first == "text" || first == "vec" ||
           first == "object";
}

Value Bare(const std::string& text) {
    if (text == "true") return Value(true);
    if (text == "false") return Value(false);
    // Integers go before floats because "5" would pass as either.
    if (auto i = ParseInt32(text)) return Value(*i);
    if (auto f = ParseFloat(text)) return Value(*f);
    return Value(text);
}

std::string Describe(const Component* sender) {
    return sender && sender->gameObject() ? sender->gameObject()->path() : std::string("?");
}

}  // namespace

Result<Value> ParseBindingArgument(const std::string& text) {
    if (text.empty()) return Value();
    if (!StartsWithKind(text)) return Bare(text);
    // The added word fills the command's place in the line, leaving the payload to start at index
    // 0.
    auto line = CommandLine::Parse("argument " + text);
    if (!line) return line.status();
    return ParsePayload(*line, 0);
}

Result<Value> OperationBinding::ParsedArgument() const { return ParseBindingArgument(argument); }

int OperationBinding::Invoke(Component* sender, const Value& fired) const {
    GameObject* object = target.get();
    if (!object) {
        Log::Warning("Binding of " + Describe(sender) + " to " + operation + " has no target");
        return 0;
    }
    const auto value = ParsedArgument();
    if (!value) {
        Log::Error("Binding of " + Describe(sender) + " to " + operation + ": bad argument \"" + argument +
                   "\": " + value.error());
        return 0;
    }
    // Only an empty argument parses to none; a bare "false" or "0" is a value and replaces what
    // the control fired.
    const Value& data = value->isNone() ? fired : *value;
    const int calls = CallOperation(*object, operation, Notification(sender, operation, data));
    if (calls == 0) Log::Warning("Binding of " + Describe(sender) + ": " + object->path() + " has no operation " + operation);
    return calls;
}

}  // namespace engine
