/*
 * Switches components on and off, pairing OnEnable with OnDisable, and passes routine calls to the
 * current world.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until the component is awake on an active object, only the flag changes.
    if (!owner_ || !owner_->activeInHierarchy() || !awoken_) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook, so a nested SetEnabled sees the new state.
        enabledCalled_ = true;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

void Component::StartRoutine(Routine routine) { World::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopAllRoutines() { World::Current().StopRoutines(*this); }

}  // namespace engine
