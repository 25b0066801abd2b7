// A module that takes part in the frame without being a component: physics, tweens, rendering,
// audio timing, input. The world calls each phase on its systems in the order they were added.
#pragma once

#include "engine/core/time.h"

#include <optional>

namespace engine {

class Component;
class GameObject;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void OnFrameStart() {}   // step 1: input
    virtual void OnFixedStep() {}    // step 3: after FixedUpdate, once per fixed step (physics)
    virtual void OnAfterUpdate() {}  // step 5: tweens, animation, particles, audio timing
    virtual void OnRender() {}       // step 6: after LateUpdate and the immediate-mode pass
    virtual void OnFrameEnd() {}     // step 7: after removals and scene replacement
    // A component is about to be removed (its OnDestroy has run).
    virtual void OnComponentRemoved(Component&) {}
    // Real seconds from the last frame until one of the phases above next has something to do
    // that is timed (see Component::SecondsUntilDue): nullopt, the default, when it cannot tell.
    // Asked only of systems that take part in a phase.
    virtual std::optional<double> SecondsUntilDue() const { return std::nullopt; }

private:
    friend class World;
    bool takesPartInFrames_ = true;  // set by the world from the phases the type overrides
};

}  // namespace engine
