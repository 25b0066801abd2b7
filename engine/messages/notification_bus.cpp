/*
 * Keeps a list of observers for each message name and, on a post, calls the operations of that
 * name on their objects. Post copies the list, walks it and hands each live observer's object to
 * CallOperation, which finds the operation through each component's type. The delivering_ count
 * spans nested posts and holds DropRemoved back until the outermost one ends.
 */
#include "engine/messages/notification_bus.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

#include <algorithm>

namespace engine {

void NotificationBus::Register(Component* observer, const std::string& name) {
    if (!observer || name.empty()) return;
    auto& list = observers_[name];
    const Ref<Component> ref(observer);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}

int NotificationBus::Post(Component* sender, const std::string& name, Value data) {
    return Post(Notification(sender, name, std::move(data)));
}

int NotificationBus::Post(const Notification& note, const char* senderType) {
    int delivered = 0;
    auto it = note.name.empty() ? observers_.end() : observers_.find(note.name);
    if (it != observers_.end()) {
        // A handler may register under this same name or clear the bus, which would invalidate
        // iterators into the live list.
        const std::vector<Ref<Component>> snapshot = it->second;
        // If the count stayed up after an exception, DropRemoved would return early from then on.
        struct Delivering {  // held also when a handler throws
            int& depth;
            explicit Delivering(int& d) : depth(d) { ++depth; }
            ~Delivering() { --depth; }
        } delivering(delivering_);
        for (const Ref<Component>& ref : snapshot) {
            // Read only when its turn comes, because an earlier handler may have removed this
            // observer.
            Component* observer = ref.get();
            if (!observer) continue;
            // Reaches the whole object: two registered components of one object that both have the
            // operation make 4 calls.
            delivered += CallOperation(*observer->gameObject(), note.name, note);
        }
    }
    if (Trace::Enabled()) {
        const char* type = senderType;
        if (!type) type = note.sender ? note.sender->typeName().c_str() : "";
        Trace::Emit("post", {{"name", note.name}, {"sender", type}, {"data", note.data.ToJson()},
                             {"delivered", delivered}});
    }
    return delivered;
}

void NotificationBus::DropRemoved() {
    if (delivering_ > 0) return;
    for (auto it = observers_.begin(); it != observers_.end();) {
        std::erase_if(it->second, [](const Ref<Component>& ref) { return !ref; });
        it = it->second.empty() ? observers_.erase(it) : std::next(it);
    }
}

size_t NotificationBus::registrationCount() const {
    size_t count = 0;
    for (const auto& [name, list] : observers_) count += list.size();
    return count;
}

const std::vector<Ref<Component>>* NotificationBus::Observers(const std::string& name) const {
    auto it = observers_.find(name);
    return it == observers_.end() ? nullptr : &it->second;
}

bool CallOperation(Component& component, const std::string& op, const Notification& note) {
    const Operation* operation = component.GetType().FindOperation(op);
    if (!operation) return false;
    operation->invoke(component, note);
    return true;
}

int CallOperation(GameObject& object, const std::string& op, const Notification& note) {
    int calls = 0;
    // Tested before object is touched on each round, so the loop stops if a handler removes the
    // object.
    const Ref<GameObject> keep(&object);
    // By index: a handler may add components to its own object.
    for (size_t i = 0; keep && i < object.components().size(); ++i) {
        Component* c = object.components()[i].get();
        if (CallOperation(*c, op, note)) ++calls;
    }
    return calls;
}

NotificationBus& Bus() {
    if (World* world = World::CurrentOrNull()) return world->bus();
    Log::Error("a message was sent or heard with no running world; nothing is delivered");
    static NotificationBus detached;
    // Emptied on each call, so a registration made without a world is gone by the next one.
    detached.Clear();
    return detached;
}

}  // namespace engine
