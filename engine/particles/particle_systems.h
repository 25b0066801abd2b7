// The world system that advances every enabled ParticleSystem once per frame, after Update and
// the routines (the game rewrites live particles' velocities in Update; the move uses them).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/world_system.h"

namespace engine {

class ParticleSystem;

class ParticleSystems final : public WorldSystem {
public:
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    size_t count() const { return systems_.size(); }

    void OnAfterUpdate() override;
    // Every frame while there is a particle system to advance; never without one.
    std::optional<double> SecondsUntilDue() const override {
        return systems_.empty() ? std::optional<double>(kNeverDue) : std::nullopt;
    }

private:
    std::vector<ParticleSystem*> systems_;
};

}  // namespace engine
