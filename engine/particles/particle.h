// One live particle, as ParticleSystem::GetParticles hands it out and SetParticles takes it back.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct Particle {
    Vec3 position;                 // in the system's simulation space (world, or the object's local space)
    Vec3 velocity;                 // units per second, same space
    Color color = Color::White();  // its own colour; the colour over lifetime multiplies it
    float size = 1;                // diameter in world units
    float remainingLifetime = 1;   // seconds left; 0 or less removes it
    float startLifetime = 1;       // seconds it was given at birth
};

}  // namespace engine
