#include "engine/particles/particle_systems.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/particles/particle_system.h"

namespace engine {

void ParticleSystems::Add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleSystems::Remove(ParticleSystem& system) {
    std::erase(systems_, &system);
}

void ParticleSystems::OnAfterUpdate() {
    // Simulation runs no game code, so the list cannot change while it is walked.
    const float dt = Time::deltaTime();
    for (ParticleSystem* system : systems_) system->Simulate(dt);
}

}  // namespace engine
