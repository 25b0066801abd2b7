// A call set up in scene data: when a control fires, call an operation by name on a target
// object, as a message would:
//
//     "onClick": [{"target": {"ref": "Canvas/Menu"}, "operation": "MusicPlayPause", "argument": "bool true"}]
//
// The argument is written as the control commands write payloads ("int 5", "float 0.5",
// "bool true", "text \"Hi there\"", "vec 1 2 3") or bare ("5", "0.5", "true", "Hi"). With no
// argument the call passes what the control fired with (a toggle's state, a slider's value).
#pragma once

#include "engine/core/field_visitor.h"
#include "engine/core/object.h"
#include "engine/base/status.h"
#include "engine/messages/value.h"

#include <string>

namespace engine {

class Component;
class GameObject;

struct OperationBinding {
    Ref<GameObject> target;
    std::string operation;
    std::string argument;

    // The argument as a payload, or the reason it is malformed.
    Result<Value> ParsedArgument() const;
    // Calls the operation on every component of the target that has it; the number of calls.
    // A missing target or a malformed argument is logged and calls nothing.
    int Invoke(Component* sender, const Value& fired) const;

    void Fields(FieldVisitor& f) {
        f("target", target);
        f("operation", operation);
        f("argument", argument);
    }
};

Result<Value> ParseBindingArgument(const std::string& text);

}  // namespace engine
