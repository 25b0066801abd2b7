// Named messages between components. Delivery is synchronous and may nest:
//  - an empty name, or one never registered, delivers nothing;
//  - delivery runs over a copy of the name's observers, in registration order, so observers
//    registered during a delivery count from the next post on;
//  - removed observers are skipped; their entries are dropped at the end of the frame they were
//    removed in (DropRemoved), never during a delivery, so registrations do not pile up over
//    hours of scene changes;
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
    // Drops the entries of removed observers (and names left with none). The world calls it at
    // the end of every frame; during a delivery it does nothing.
    void DropRemoved();
    // Entries over every name, live or not.
    size_t registrationCount() const;

private:
    std::unordered_map<std::string, std::vector<Ref<Component>>> observers_;
    int delivering_ = 0;  // nested deliveries under way
};

// Calls the operation `op` on every component of `object` that has one, as a button binding or
// an animation event does. Returns the number of calls made.
int CallOperation(GameObject& object, const std::string& op, const Notification& note);
// Calls `op` on one component; false if its type has no such operation.
bool CallOperation(Component& component, const std::string& op, const Notification& note);

// The bus of the running world. Without one it logs an error and gives an empty bus that
// delivers nothing and keeps no registration.
NotificationBus& Bus();

}  // namespace engine
