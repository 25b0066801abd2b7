/*
 * Enters ParticleSystem, the one component handled here, in the ComponentRegistry.
 */
#include "engine/particles/register_particle_types.h"

#include "engine/particles/particle_system.h"

namespace engine {

void RegisterParticleTypes() {
    ComponentRegistry::Register<ParticleSystem>();
}

}  // namespace engine
