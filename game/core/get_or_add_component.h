// The component of type T on the same object as `child`, added if it is not there yet.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

template <class T>
T* GetOrAddComponent(engine::Component* child) {
    if (!child || !child->gameObject()) return nullptr;
    if (T* found = child->GetComponent<T>()) return found;
    return child->gameObject()->template AddComponent<T>();
}

}  // namespace game
