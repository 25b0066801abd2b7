// What a control fires: listeners added in code (in the order added) and, before them, the
// bindings that scene data sets up. Firing works on a copy of the listener list: a listener
// added meanwhile first hears the next firing, one removed meanwhile is skipped.
#pragma once

#include "engine/messages/value.h"
#include "engine/ui/operation_binding.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

class Component;

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "a control fires with at most one value");

public:
    using Listener = std::function<void(Args...)>;

    std::vector<OperationBinding> bindings;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void RemoveListener(int id) {
        listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                        [id](const auto& entry) { return entry.first == id; }),
                         listeners_.end());
    }
    // Listeners only; the bindings of scene data stay.
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Component* sender, Args... args) {
        const Value fired = ToValue(args...);
        for (const OperationBinding& binding : std::vector<OperationBinding>(bindings)) binding.Invoke(sender, fired);
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot) {
            if (IsListening(id)) listener(args...);
        }
    }

private:
    static Value ToValue() { return Value(); }
    template <class A>
    static Value ToValue(A a) {
        return Value(a);
    }
    bool IsListening(int id) const {
        return std::any_of(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e.first == id; });
    }

    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
