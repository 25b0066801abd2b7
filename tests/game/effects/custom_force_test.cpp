/*
 * Checks that a CustomForce sharing an object with a particle system decides how the live
 * particles move: by its velocity / 60 each frame, whatever start speed and gravity the system
 * has. A test builds its own World, runs frames and compares particle snapshots by index, which
 * relies on survivors keeping their order. Ageing must go on as usual, and a force with no
 * particle system beside it must not break the frame loop.
 */
#include "game/effects/custom_force.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "support/recorder.h"
#include "support/trace_capture.h"

using namespace engine;
using testing_support::RunFrames;

namespace {

// A fountain that would scatter its particles upwards and let them fall: long-lived particles,
// so none dies while a test compares them frame by frame.
ParticleSystem* Fountain(World& world) {
    GameObject* go = world.CreateObject("Sparks");
    go->transform().SetPosition({2, 1, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startLifetime = 10;
    ps->startSpeed = 3;
    ps->gravityModifier = 1;
    ps->emission.rateOverTime = 30;
    return ps;
}

// Returns a copy, so a snapshot keeps its values while later frames move the particles.
std::vector<Particle> Live(const ParticleSystem& ps) {
    std::vector<Particle> out;
    ps.GetParticles(out);
    return out;
}

}  // namespace

TEST(CustomForceTest, EveryParticleMovesWithTheOneVelocity) {
    const Vec2 velocities[] = {{0, 0}, {1, -2}, {-0.5f, 4}};
    for (const Vec2 v : velocities) {
        World world;
        ParticleSystem* ps = Fountain(world);
        ps->gameObject()->AddComponent<game::CustomForce>()->velocity = v;
        RunFrames(world, 20);
        // At 30 particles a second, 20 frames emit about 10. Without this check an empty system
        // would pass the loops below.
        ASSERT_GT(ps->particleCount(), 3);
        for (int frame = 0; frame < 30; ++frame) {
            const std::vector<Particle> before = Live(*ps);
            RunFrames(world, 1);
            const std::vector<Particle> after = Live(*ps);
            ASSERT_GE(after.size(), before.size());  // none dies; new ones join at the end
            for (size_t i = 0; i < before.size(); ++i) {
                // For velocity {1, -2} the step is about (0.0167, -0.0333). The start speed of 3
                // alone would give 0.05 a frame, far outside the tolerance.
                const Vec3 step = after[i].position - before[i].position;
                EXPECT_NEAR(step.x, v.x / 60.0f, 1e-5f)
                    << "velocity " << v.x << "," << v.y << " particle " << i;
                EXPECT_NEAR(step.y, v.y / 60.0f, 1e-5f)
                    << "velocity " << v.x << "," << v.y << " particle " << i;
                EXPECT_EQ(step.z, 0.0f);
                EXPECT_NEAR(after[i].remainingLifetime, before[i].remainingLifetime - 1 / 60.0f, 1e-5f);
            }
        }
    }
}

TEST(CustomForceTest, AZeroVelocityHoldsParticlesExactlyWhileTheyAgeAndDie) {
    World world;
    ParticleSystem* ps = Fountain(world);
    // Half a second is 30 frames. The second snapshot comes at frame 20, before the first
    // particles expire, so the indexes still match.
    ps->startLifetime = 0.5f;
    ps->gameObject()->AddComponent<game::CustomForce>();
    RunFrames(world, 10);
    const std::vector<Particle> first = Live(*ps);
    ASSERT_FALSE(first.empty());
    RunFrames(world, 10);
    const std::vector<Particle> later = Live(*ps);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(later[i].position, first[i].position) << i;
    // After the stop no newcomers may join, and 40 frames outlast the 30-frame lifetime of even
    // the youngest particle.
    ps->Stop();
    RunFrames(world, 40);
    EXPECT_EQ(ps->particleCount(), 0) << "held in place, they still die of age";
}

TEST(CustomForceTest, WithoutAParticleSystemItWarnsOnceAndCarriesOn) {
    World world;
    testing_support::TraceCapture trace;
    auto* force = world.CreateObject("Nothing")->AddComponent<game::CustomForce>();
    force->velocity = {1, 1};
    RunFrames(world, 5);
    // Five frames ran, so a warning repeated each frame would be counted five times.
    EXPECT_EQ(trace.Logs("warning").size(), 1u);
    EXPECT_FALSE(force->particleSystem);
}
