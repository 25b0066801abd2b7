// Named messages between components. Delivery is synchronous and may nest:
//  - an empty name, or one never registered, delivers nothing;
//  - delivery runs over a copy of the name's observers, in registration order, so observers
//    registered during a delivery count from the next post on;
//  - removed observers are skipped (their entries stay);
//  - for each live observer, every component of its object with an operation of that name is
//    called, with the notification where the operation takes it.
#pragma once

#include "engine/core/object.h"
#include "engine/messages/notification.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;

class NotificationBus {
public:
    // A second registration of the same component under the same name has no effect.
    void Register(Component* observer, const std::string& name);
    // Returns the number of handler calls made.
    int Post(Component* sender, const std::string& name, Value data = {});
    int Post(const Notification& notification, const char* senderType = nullptr);
    // Observers of a name, for inspection (removed ones read empty).
    const std::vector<Ref<Component>>* Observers(const std::string& name) const;
    void Clear() { observers_.clear(); }

private:
    std::unordered_map<std::string, std::vector<Ref<Component>>> observers_;
};

// Calls the operation `op` on every component of `object` that has one, as a button binding or
// an animation event does. Returns the number of calls made.
int CallOperation(GameObject& object, const std::string& op, const Notification& note);
// Calls `op` on one component; false if its type has no such operation.
bool CallOperation(Component& component, const std::string& op, const Notification& note);

// The bus of the running world.
NotificationBus& Bus();

}  // namespace engine
