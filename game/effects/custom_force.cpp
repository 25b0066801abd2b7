/*
 * Each frame copies the particles out of the system, overwrites their velocities and writes them
 * back.
 */
#include "game/effects/custom_force.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {

void CustomForce::SetVelocity() {
    // Looked up anew on each call, so a particleSystem set by scene data is replaced before use.
    particleSystem = GetComponent<engine::ParticleSystem>();
    if (!particleSystem) {
        // One warning per component, not one per frame.
        if (!warned_)
            engine::Log::Warning("CustomForce on " + gameObject()->path() + " has no particle system");
        warned_ = true;
        return;
    }
    const int count = particleSystem->GetParticles(particles_);
    for (engine::Particle& p : particles_) p.velocity = {velocity.x, velocity.y, 0};
    particleSystem->SetParticles(particles_, count);
}

void CustomForce::Operations(engine::OperationTable<CustomForce>& ops) {
    ops("SetVelocity", &CustomForce::SetVelocity);
}

}  // namespace game
