// The record every message handler receives.
#pragma once

#include "engine/core/object.h"
#include "engine/messages/value.h"

#include <string>

namespace engine {

class Component;

struct Notification {
    // Reads empty once the sender has been removed, or when none was given, so test it before use.
    Ref<Component> sender;
    std::string name;
    // Of kind none when the post carried no data.
    Value data;

    Notification() = default;
    Notification(Component* aSender, std::string aName);
    Notification(Component* aSender, std::string aName, Value aData);
};

}  // namespace engine
