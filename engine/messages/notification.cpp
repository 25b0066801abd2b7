/*
 * Builds the record from a sender, a name and optional data; without data the payload stays none.
 */
#include "engine/messages/notification.h"

#include "engine/core/component.h"

namespace engine {

Notification::Notification(Component* aSender, std::string aName) : sender(aSender), name(std::move(aName)) {}
Notification::Notification(Component* aSender, std::string aName, Value aData)
    : sender(aSender), name(std::move(aName)), data(std::move(aData)) {}

}  // namespace engine
