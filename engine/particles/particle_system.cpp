/*
 * Runs one particle effect: it decides how many particles are due, gives them random start values,
 * moves and ages them, and paints them. Simulate drives it: it updates the live particles, then
 * AdvanceCycle walks through the cycle while calling EmitOverTime and FireBursts, which both
 * create particles through Emit and Spawn. playing_ and emitting_ are separate flags, so a
 * finished one-shot effect counts as playing until its last particle dies. Positions and
 * velocities are kept in the space chosen by simulationSpace, and gravity, bounds and drawing each
 * convert for the local case.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/particles/default_particle_sprite.h"
#include "engine/particles/particle_systems.h"
#include "engine/render/painter.h"

namespace engine {

namespace {
// Slack in seconds for times summed up in small steps: rounding must not keep a particle or a
// cycle alive for one extra frame.
constexpr double kEpsilon = 1e-6;
constexpr float kMinDuration = 0.01f;  // a shorter cycle would spin the cycle loop for nothing
}  // namespace

// ---- playing --------------------------------------------------------------------------------

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    World::Current().System<ParticleSystems>().Add(*this);
    if (playOnAwake) Play();
}

// Stop ends emission but leaves live particles, so Clear has to follow it. FindSystem may return
// null, and then there is no list to leave.
void ParticleSystem::OnDisable() {
    Stop();
    Clear();
    if (auto* systems = World::Current().FindSystem<ParticleSystems>()) systems->Remove(*this);
    Renderer::OnDisable();
}

void ParticleSystem::Play() {
    // A system that is still emitting is not restarted. A one-shot system whose cycle is over but
    // whose particles still live has emitting_ false, so it does start again.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
    burstFired_.assign(emission.bursts.size(), false);
}

// Live particles are kept, and Simulate goes on ageing them whatever the flags say. IsAlive
// therefore stays true until they are gone, though isPlaying is already false.
void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    // The loop counts attempts, not births, so it ends even when Spawn refuses a particle for want
    // of a lifetime.
    for (int i = 0; i < count && particleCount() < maxParticles; ++i) Spawn();
}

// ---- simulation -----------------------------------------------------------------------------

void ParticleSystem::Simulate(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    // Existing particles first, so that a particle lives its whole lifetime from the frame of its
    // birth on.
    AgeAndMove(dt);
    if (emitting_) AdvanceCycle(dt);
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Ages, moves and removes in a single pass. Gravity is the same for the whole step, so it is
// worked out once, already multiplied by dt.
void ParticleSystem::AgeAndMove(float dt) {
    const Vec2 g = GravityInSimulationSpace() * dt;
    // Position before velocity: a velocity set from outside this frame (by SetParticles) is the
    // one the particle moves with, so a zero velocity holds it exactly in place.
    std::erase_if(particles_, [&](Particle& p) {
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= kEpsilon) return true;
        p.position += p.velocity * dt;
        p.velocity += Vec3(g);
        return false;
    });
}

void ParticleSystem::AdvanceCycle(double dt) {
    const double cycle = std::max(duration, kMinDuration);
    // The burst list may have changed length since Play. FireBursts indexes both lists together,
    // so the flags must match it; added entries start as not fired.
    if (burstFired_.size() != emission.bursts.size()) burstFired_.resize(emission.bursts.size(), false);
    // A long frame may cross the end of a cycle (or several): each part is emitted in its cycle.
    for (int guard = 0; guard < 1000; ++guard) {
        const double step = std::min(dt, cycle - time_);
        time_ += step;
        dt -= step;
        EmitOverTime(step);
        // Comes after time_ has moved on, so bursts that fall inside this step, or exactly on the
        // cycle's end, fire before the flags are reset.
        FireBursts();
        if (time_ < cycle - kEpsilon) return;
        if (!loop) {
            // playing_ stays set here; Simulate clears it once no particle is left.
            emitting_ = false;
            return;
        }
        time_ = 0;
        std::fill(burstFired_.begin(), burstFired_.end(), false);
        // A frame that ends exactly on the cycle's end leaves the new cycle, with its bursts at
        // time 0, to the next step.
        if (dt <= kEpsilon) return;
    }
}

// emitDebt_ carries the fraction of a particle between steps: at 10 per second and 0.25 s, 2.5 are
// owed, 2 are made and 0.5 is kept.
void ParticleSystem::EmitOverTime(double dt) {
    if (!emission.enabled || emission.rateOverTime <= 0) return;
    emitDebt_ += emission.rateOverTime * dt;
    // The small allowance keeps 10 per second over 60 frames at 10, not 9 and a rounding error.
    const auto due = static_cast<int>(std::floor(emitDebt_ + 1e-4));
    // The allowance can round up a debt just below a whole number, which would leave a tiny
    // negative rest. Births that maxParticles holds back are subtracted too, so they are not made
    // up later.
    emitDebt_ = std::max(0.0, emitDebt_ - due);
    Emit(due);
}

void ParticleSystem::FireBursts() {
    if (!emission.enabled) return;
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        // A burst fires once per cycle, in the first step that reaches its time.
        if (burstFired_[i] || emission.bursts[i].time > time_ + kEpsilon) continue;
        burstFired_[i] = true;
        Emit(emission.bursts[i].count);
    }
}

void ParticleSystem::Spawn() {
    Particle p;
    p.startLifetime = startLifetime.Draw();
    p.remainingLifetime = p.startLifetime;
    const float speed = startSpeed.Draw();
    p.size = startSize.Draw();
    p.color = startColor.Draw();
    Vec2 at{0, 0};
    Vec2 direction{0, 1};
    if (shape.enabled && shape.shapeType == ParticleShapeType::Circle) {
        // The square root spreads particles evenly over the disc's area; a plain random radius
        // would crowd the centre. A draw of 0.25 gives half the radius, and a quarter of the area
        // lies within that.
        const float r = shape.radius * std::sqrt(Random::value());
        const float turn = Random::Range(0.0f, 360.0f);
        direction = Mathf::Rotate({1, 0}, turn);
        at = direction * r;
    } else if (shape.enabled) {
        // One draw sets both place and lean: with radius 2 and angle 30, across 0.5 starts at x =
        // 1 and leans 15 degrees.
        const float across = Random::Range(-1.0f, 1.0f);
        at = {across * shape.radius, 0};
        direction = Mathf::Rotate({0, 1}, -across * shape.angle);  // right of centre leans right
    }
    if (!(p.remainingLifetime > 0)) return;
    // In world space the particle is cut loose from the emitter at birth. In local space it stays
    // in the emitter's frame and follows its later moves when drawn.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(Vec3(at));
        p.velocity = transform().TransformDirection(Vec3(direction)) * speed;
        p.velocity.z = 0;
    } else {
        p.position = Vec3(at);
        p.velocity = Vec3(direction) * speed;
    }
    particles_.push_back(p);
}

Vec2 ParticleSystem::GravityInSimulationSpace() const {
    const Vec2 down{0, kGravity * gravityModifier};
    if (simulationSpace == ParticleSimulationSpace::World) return down;
    // Turned back by the emitter's rotation, which drawing applies again. At 90 degrees, (0,
    // -9.81) becomes (-9.81, 0) here and points straight down once drawn.
    return Mathf::Rotate(down, -transform().rotation());
}

// ---- particles from and to the game ---------------------------------------------------------

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out.assign(particles_.begin(), particles_.end());
    return particleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
    const size_t n = count < 0 ? in.size() : std::min(in.size(), static_cast<size_t>(count));
    particles_.clear();
    for (size_t i = 0; i < n && particleCount() < maxParticles; ++i) {
        // Uses the same limit as AgeAndMove, so a particle that counts as dead there is not taken
        // in.
        if (in[i].remainingLifetime > kEpsilon) particles_.push_back(in[i]);
    }
}

Color ParticleSystem::DrawnColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.color;
    // Age runs from 0 at birth to 1 at death: 0.5 s left of 2 s gives 0.75. Spawn makes no
    // particle with a zero startLifetime, but SetParticles can bring one in; it counts as fully
    // aged, which avoids a division by zero.
    const float age = p.startLifetime > 0 ? 1 - p.remainingLifetime / p.startLifetime : 1;
    return p.color * Mathf::Lerp(colorOverLifetime.start, colorOverLifetime.end, age);
}

// ---- drawing --------------------------------------------------------------------------------

const Sprite& ParticleSystem::SpriteToDraw() const {
    return sprite ? *sprite.get() : DefaultParticleSprite();
}

Rect ParticleSystem::worldBounds() const {
    if (particles_.empty()) return {transform().position().x, transform().position().y, 0, 0};
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Affine2D toWorld = local ? transform().WorldMatrix() : Affine2D{};
    const float grow =
        local ? std::max(std::fabs(transform().lossyScale().x), std::fabs(transform().lossyScale().y)) : 1;
    constexpr float kFar = std::numeric_limits<float>::max();
    // Starts inside out, so the first particle sets both corners.
    Vec2 lo{kFar, kFar}, hi{-kFar, -kFar};
    for (const Particle& p : particles_) {
        const Vec2 c = toWorld.Apply(p.position).xy();
        const float r = p.size * grow / 2;
        lo = {std::min(lo.x, c.x - r), std::min(lo.y, c.y - r)};
        hi = {std::max(hi.x, c.x + r), std::max(hi.y, c.y + r)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void ParticleSystem::Draw(Painter& painter, const Affine2D& worldToScreen) {
    if (particles_.empty()) return;
    const Sprite& picture = SpriteToDraw();
    const Vec2 extent = picture.size();
    // The sprite's longer side is scaled to the particle's size and its proportions are kept: a 2
    // by 1 sprite at size 0.2 is drawn 0.2 by 0.1.
    const float unit = std::max(extent.x, extent.y);
    if (!(unit > 0)) return;
    const Affine2D base = simulationSpace == ParticleSimulationSpace::Local
                              ? worldToScreen * transform().WorldMatrix()
                              : worldToScreen;
    for (const Particle& p : particles_) {
        Affine2D place;
        place.a = place.d = p.size / unit;
        place.tx = p.position.x;
        place.ty = p.position.y;
        painter.DrawSprite(picture, base * place, DrawnColor(p));
    }
}

uint64_t ParticleSystem::DrawState() const {
    // Live particles move every frame; an empty system draws nothing and may be kept as is.
    return particles_.empty() ? StateHash().Add(uint64_t{0}).value() : kAlwaysChanging;
}

// ---- data -----------------------------------------------------------------------------------

void ParticleSystem::Fields(FieldVisitor& f) {
    Renderer::Fields(f);
    f("duration", duration);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("startLifetime", startLifetime);
    f("startSpeed", startSpeed);
    f("startSize", startSize);
    f("startColor", startColor);
    f("gravityModifier", gravityModifier);
    f("simulationSpace", simulationSpace);
    f("maxParticles", maxParticles);
    f("emission", emission);
    f("shape", shape);
    f("colorOverLifetime", colorOverLifetime);
    f("sprite", sprite);
}

}  // namespace engine
