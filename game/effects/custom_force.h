// Drives every live particle of the particle system on its own object with one velocity, each
// frame: the particles ignore their own speeds, gravity and forces and drift together (or, with
// a zero velocity, stay where they are while they age).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_system.h"

namespace game {

class CustomForce final : public engine::Component {
    ENGINE_COMPONENT(CustomForce)
public:
    engine::Vec2 velocity;  // world units per second
    engine::Ref<engine::ParticleSystem> particleSystem;

    void SetVelocity();

    void Update() override { SetVelocity(); }
    void Fields(engine::FieldVisitor& f) override {
        f("velocity", velocity);
        f("particleSystem", particleSystem);
    }
    static void Operations(engine::OperationTable<CustomForce>& ops);

private:
    std::vector<engine::Particle> particles_;  // kept between frames to spare the allocation
    bool warned_ = false;
};

}  // namespace game
