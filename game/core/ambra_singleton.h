// Generic single-instance bases for a component type T (T derives from the base of its choice).
//
// AmbraSingleton<T>::Instance() finds the live T, or makes one on an object of its own that no
// scene owns (so it is kept across scene loads). AmbraSingletonPersistent<T> also keeps the first
// T created across scene loads and lets any later copy remove its own object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

namespace detail {
template <class T>
T* FindOrMakeSingle(engine::Ref<T>& instance) {
    if (!instance) instance = engine::World::Current().FindObjectOfType<T>();
    if (!instance) {
        engine::GameObject* holder = engine::World::Current().CreateObject(T::kTypeName);
        engine::DontDestroyOnLoad(holder);
        instance = holder->AddComponent<T>();
    }
    return instance.get();
}
}  // namespace detail

template <class T>
class AmbraSingleton : public engine::Component {
public:
    inline static engine::Ref<T> instance;
    static T* Instance() { return detail::FindOrMakeSingle(instance); }
};

template <class T>
class AmbraSingletonPersistent : public engine::Component {
public:
    inline static engine::Ref<T> instance;
    static T* Instance() { return detail::FindOrMakeSingle(instance); }

    // A T that overrides Awake calls this first.
    void Awake() override {
        engine::Log::Info("******* AWAKE AmbraSingletonPersistent***********");
        engine::DontDestroyOnLoad(gameObject());
        if (!instance) instance = static_cast<T*>(this);
        else if (instance.get() != static_cast<T*>(this)) engine::Destroy(gameObject());
    }
};

}  // namespace game
