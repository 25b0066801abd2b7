// A particle effect: emits particles over time and in bursts, moves and ages them, and draws them
// as tinted sprites (a soft round dot unless a sprite is given), all of one system in one pass.
//
// Timing: the ParticleSystems world system advances every enabled system once per frame, after
// Update and the routines, by the frame's game time (so a time scale slows effects too). A
// system made or started during a frame emits its first particles in that same frame.
//
// Playing: Play() starts a cycle of `duration` seconds (cycles repeat while `loop` is set);
// emission runs only while playing. Stop() ends emission but lets live particles finish; a
// system that does not loop stops by itself once its cycle is over and its last particle died.
// With playOnAwake the system starts whenever it is enabled; disabling it stops and clears it.
// Emit(n) makes particles at once, playing or not. Random draws come from engine::Random.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/assets.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleSystem final : public Renderer {
    ENGINE_COMPONENT(ParticleSystem)
public:
    // Downward pull of a gravityModifier of 1, in units per second squared.
    static constexpr float kGravity = -9.81f;

    float duration = 1;  // seconds of one cycle
    bool loop = true;
    bool playOnAwake = true;
    // FloatRange::max is the value of a constant setting.
    FloatRange startLifetime = 1;
    FloatRange startSpeed = 2;
    FloatRange startSize = 0.2f;
    ColorRange startColor = Color::White();
    float gravityModifier = 0;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;
    int32_t maxParticles = 500;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleColorOverLifetime colorOverLifetime;
    AssetRef<Sprite> sprite;  // empty: the soft round dot

    void Play();
    void Stop();
    void Clear();
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return static_cast<float>(time_); }  // seconds into the current cycle

    // Copies the live particles into `out` (resized to their number); returns the number.
    int GetParticles(std::vector<Particle>& out) const;
    // Replaces the live particles with the first `count` of `in` (all of them when count is
    // negative); those with no lifetime left are dropped and at most maxParticles are kept.
    void SetParticles(const std::vector<Particle>& in, int count = -1);
    // The colour a particle is drawn in now (its own colour and the colour over lifetime).
    Color DrawnColor(const Particle& p) const;

    // Advances the system by dt seconds (the world system calls this every frame).
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;

    Rect worldBounds() const override;
    void Draw(Painter& painter, const Affine2D& worldToScreen) override;
    uint64_t DrawState() const override;

private:
    void AgeAndMove(float dt);
    void AdvanceCycle(double dt);
    void EmitOverTime(double dt);
    void FireBursts();
    void Spawn();
    Vec2 GravityInSimulationSpace() const;
    const Sprite& SpriteToDraw() const;

    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;
    double time_ = 0;
    double emitDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
