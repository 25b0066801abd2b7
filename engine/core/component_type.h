// What the engine knows of a component type: its name, how to make one, and the operations that
// messages, interface bindings and animation events may call by name.
#pragma once

#include "engine/messages/notification.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;

struct Operation {
    // Called with the notification; typed operations take their argument from its data.
    std::function<void(Component&, const Notification&)> invoke;
    Value::Kind argument = Value::Kind::None;  // None: takes nothing or the whole notification
    bool takesNotification = false;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::unordered_map<std::string, Operation> operations;
    // The type has a hook of its own that the world calls every frame or fixed step
    // (FixedUpdate, Update, LateUpdate, OnGUI): only such a type can count time from frame to
    // frame, so only its components are asked when they are next due.
    bool runsEachFrame = false;

    const Operation* FindOperation(const std::string& op) const {
        auto it = operations.find(op);
        return it == operations.end() ? nullptr : &it->second;
    }
};

namespace detail {
// Converts a payload to an operation's argument; false when the kinds do not fit.
bool ArgumentFrom(const Value& v, int32_t& out);
bool ArgumentFrom(const Value& v, float& out);
bool ArgumentFrom(const Value& v, bool& out);
bool ArgumentFrom(const Value& v, std::string& out);
bool ArgumentFrom(const Value& v, GameObject*& out);
void ReportBadArgument(const std::string& type, const std::string& op, const Value& v);

// Whether a hook named through T (`&T::Update`) is declared below `Base`: a pointer to an
// inherited member has the type of the class that declares it.
template <class Base, class Declarer>
constexpr bool DeclaredBelow(void (Declarer::*)()) {
    return !std::is_same_v<Declarer, Base>;
}

template <class A>
constexpr Value::Kind KindOf() {
    using B = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<B, int32_t>) return Value::Kind::Int;
    else if constexpr (std::is_same_v<B, float>) return Value::Kind::Float;
    else if constexpr (std::is_same_v<B, bool>) return Value::Kind::Bool;
    else if constexpr (std::is_same_v<B, std::string>) return Value::Kind::Text;
    else return Value::Kind::Object;
}
}  // namespace detail

template <class T>
class OperationTable {
public:
    explicit OperationTable(ComponentType& type) : type_(type) {}

    template <class R>
    void operator()(const char* name, R (T::*fn)()) {
        type_.operations[name] = {[fn](Component& c, const Notification&) { (static_cast<T&>(c).*fn)(); },
                                  Value::Kind::None, false};
    }

    template <class R>
    void operator()(const char* name, R (T::*fn)(const Notification&)) {
        type_.operations[name] = {
            [fn](Component& c, const Notification& n) { (static_cast<T&>(c).*fn)(n); }, Value::Kind::None,
            true};
    }

    template <class R, class A>
        requires(!std::is_same_v<std::remove_cvref_t<A>, Notification>)
    void operator()(const char* name, R (T::*fn)(A)) {
        std::string typeName = type_.name;
        std::string opName = name;
        type_.operations[name] = {[fn, typeName, opName](Component& c, const Notification& n) {
                                      std::remove_cvref_t<A> arg{};
                                      if (!detail::ArgumentFrom(n.data, arg)) {
                                          detail::ReportBadArgument(typeName, opName, n.data);
                                          return;
                                      }
                                      (static_cast<T&>(c).*fn)(arg);
                                  },
                                  detail::KindOf<A>(), false};
    }

private:
    ComponentType& type_;
};

template <class T>
concept HasOperations = requires(OperationTable<T>& table) { T::Operations(table); };

// The type record of T, built on first use.
template <class T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = T::kTypeName;
        t.runsEachFrame = detail::DeclaredBelow<Component>(&T::FixedUpdate) ||
                          detail::DeclaredBelow<Component>(&T::Update) ||
                          detail::DeclaredBelow<Component>(&T::LateUpdate) ||
                          detail::DeclaredBelow<Component>(&T::OnGUI);
        if constexpr (std::is_default_constructible_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        if constexpr (HasOperations<T>) {
            OperationTable<T> table(t);
            T::Operations(table);
        }
        return t;
    }();
    return type;
}

// The registry scene data uses to make components from their type names.
class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Add(ComponentTypeOf<T>());
    }
    static void Add(const ComponentType& type);
    static const ComponentType* Find(const std::string& name);
    static std::vector<std::string> Names();
};

}  // namespace engine

// Inside a component class: gives it its type name and type record.
#define ENGINE_COMPONENT(TypeName)                                                             \
public:                                                                                        \
    static constexpr const char* kTypeName = #TypeName;                                        \
    const ::engine::ComponentType& GetType() const override {                                  \
        return ::engine::ComponentTypeOf<TypeName>();                                          \
    }                                                                                          \
                                                                                               \
private:
