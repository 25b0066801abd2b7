// The rule every persistent manager applies to itself when it is created: the first one records
// itself as the instance; a later copy destroys its own object (at the end of the frame); both
// are marked to survive scene loads.
//
// The managers are also recorded here by kind, so that the Loader can tell which of them exist
// without depending on their classes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

enum class ManagerKind { GameState, SoundManager, ScreenController, SpecialEffectsHelper, AddController };
inline constexpr int kManagerKinds = 5;

class ManagerRecords {
public:
    // The live manager of that kind, or nullptr.
    static engine::Component* Get(ManagerKind kind);
    static void Set(ManagerKind kind, engine::Component* manager);
};

const char* ManagerName(ManagerKind kind);

// True for the copy that became the instance.
template <class T>
bool ApplySingleInstanceRule(T& self, engine::Ref<T>& instance, ManagerKind kind) {
    if (!instance) {
        instance = &self;
        ManagerRecords::Set(kind, &self);
    }
    const bool recorded = instance == &self;
    if (!recorded) engine::Destroy(self.gameObject());
    engine::DontDestroyOnLoad(self.gameObject());
    return recorded;
}

}  // namespace game
