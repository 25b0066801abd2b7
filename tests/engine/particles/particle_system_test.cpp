/*
 * Steps particle systems through frames of 1/60 s and checks how many particles live, where they
 * are and how they look. A test typically gets a system from Make, changes its fields, lets it
 * emit by rate or burst or calls Emit, and steps the world with RunFrames. It then reads
 * particleCount or fetches the particles with GetParticles, which has to be called again after
 * more frames to see their new state. Expected numbers follow from the frame count: n frames are
 * n/60 s at normal time scale.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/particles/particle_systems.h"
#include "support/recorder.h"

using namespace engine;
using testing_support::RunFrames;

namespace {

// Each test gets a new fixture and so an empty world, but Random and Time are reached through
// static calls and are shared by all of them.
class ParticleSystemTest : public ::testing::Test {
protected:
    // Seeded before every test, so that random lifetimes, places and directions do not depend on
    // which tests ran earlier.
    void SetUp() override { Random::Seed(7); }

    // A system that emits nothing by itself, with long-lived still particles, set up before its
    // first Awake so that playOnAwake is honoured as given.
    ParticleSystem* Make(bool playOnAwake = true, float rate = 0) {
        // The deferral ends as Make returns, so the caller gets a system that has already woken;
        // PlaysAtCreationOnlyWhenAskedTo reads isPlaying with no frame in between.
        World::AwakeDeferral whole(world);
        GameObject* go = world.CreateObject("effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->emission.rateOverTime = rate;
        // 600 frames, longer than any test here runs, so particles die only where a test shortens
        // this.
        ps->startLifetime = 10;
        ps->startSpeed = 0;
        ps->duration = 5;
        return ps;
    }

    World world;
};

TEST_F(ParticleSystemTest, EmitsItsRateOverASecond) {
    struct Case {
        float rate;
        int afterHalf, afterOne;
    };
    // Fractions of a particle carry over between frames. At 7.5 a second, half a second gives
    // 3.75, so 3 are out; a full second gives 7.5, so 7. Dropping the remainder at the half would
    // give only 6.
    const Case cases[] = {{10, 5, 10}, {30, 15, 30}, {7.5f, 3, 7}, {0, 0, 0}};
    for (const Case& c : cases) {
        // A world of its own keeps one case from stepping the systems of the cases before it.
        World local;
        GameObject* go = local.CreateObject("effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->emission.rateOverTime = c.rate;
        ps->startLifetime = 10;
        ps->duration = 5;
        RunFrames(local, 30);
        EXPECT_EQ(ps->particleCount(), c.afterHalf) << "rate " << c.rate;
        RunFrames(local, 30);
        EXPECT_EQ(ps->particleCount(), c.afterOne) << "rate " << c.rate;
    }
}

TEST_F(ParticleSystemTest, BurstsComeAtTheirTimesOncePerCycle) {
    ParticleSystem* ps = Make();
    ps->duration = 1;
    ps->emission.bursts = {{0, 5}, {0.5f, 10}, {2, 100}};  // the last lies past the cycle: never
    // A burst at time 0 comes out in the first frame of the cycle.
    RunFrames(world, 1);
    EXPECT_EQ(ps->particleCount(), 5);
    RunFrames(world, 28);  // 29/60 s
    EXPECT_EQ(ps->particleCount(), 5);
    RunFrames(world, 1);  // 0.5 s
    EXPECT_EQ(ps->particleCount(), 15);
    // Frame 60 only completes the cycle. The burst at time 0 belongs to the frame after it, so the
    // count goes from 15 to 20 in frame 61.
    RunFrames(world, 30);  // the cycle ends at 1 s
    EXPECT_EQ(ps->particleCount(), 15);
    RunFrames(world, 1);  // the next cycle's first burst
    EXPECT_EQ(ps->particleCount(), 20);

    ParticleSystem* once = Make();
    once->loop = false;
    once->duration = 1;
    once->emission.bursts = {{0, 3}};
    // Two full durations: a looping system would have burst again in frame 61 and shown 6.
    RunFrames(world, 120);
    EXPECT_EQ(once->particleCount(), 3);
}

TEST_F(ParticleSystemTest, ParticlesAreRemovedWhenTheirLifetimeEnds) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 0.5f;
    // Emitted between frames, the particles first age in the next one. After 29 frames 1/60 s is
    // left; the 30th uses it up and removes them in that same frame.
    ps->Emit(3);
    RunFrames(world, 29);
    EXPECT_EQ(ps->particleCount(), 3);
    RunFrames(world, 1);  // 30 frames of 1/60 s: exactly 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);

    ps->startLifetime = FloatRange(0.2f, 0.4f);
    ps->Emit(50);
    std::vector<Particle> live;
    ps->GetParticles(live);
    for (const Particle& p : live) {
        EXPECT_GE(p.startLifetime, 0.2f);
        EXPECT_LE(p.startLifetime, 0.4f);
        // No frame has run since Emit, so nothing has aged yet.
        EXPECT_EQ(p.remainingLifetime, p.startLifetime);
    }
    RunFrames(world, 11);  // 0.183 s: none gone yet
    EXPECT_EQ(ps->particleCount(), 50);
    // 24 frames in all, which reaches the upper end of the range, so even the longest-lived
    // particle is gone.
    RunFrames(world, 13);  // 0.4 s: all gone
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, GravityModifierPullsParticlesDown) {
    const float modifiers[] = {0, 1, 2};
    for (float m : modifiers) {
        ParticleSystem* ps = Make();
        ps->gravityModifier = m;
        ps->Emit(1);
        RunFrames(world, 60);
        std::vector<Particle> live;
        ASSERT_EQ(ps->GetParticles(live), 1);
        // Each frame moves by the velocity, then gravity adds to it: after n frames the drop is
        // g dt^2 n(n-1)/2.
        const float drop = 9.81f * m * 60 * 59 / 2 / 3600;
        // For modifier 1 the drop is 9.81 x 3540 / 2 / 3600, about 4.82. The continuous formula g
        // t^2/2 would give 4.905, far outside the tolerance, so this also pins the order of moving
        // first and adding gravity second.
        EXPECT_NEAR(live[0].position.y, -drop, 1e-3f) << "modifier " << m;
        EXPECT_NEAR(live[0].velocity.y, -9.81f * m, 1e-3f) << "modifier " << m;
        EXPECT_EQ(live[0].position.x, 0);
    }
}

TEST_F(ParticleSystemTest, ColourOverLifetimeFadesAlpha) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 1;
    ps->startColor = Color{1, 0, 0, 1};
    ps->Emit(1);
    RunFrames(world, 30);
    std::vector<Particle> live;
    ASSERT_EQ(ps->GetParticles(live), 1);
    EXPECT_EQ(ps->DrawnColor(live[0]).a, 1);  // off by default
    // DrawnColor works out the fade from the particle's age when asked, so the switch counts at
    // once, without another frame. 30 of 60 frames have passed, which leaves half the alpha.
    ps->colorOverLifetime.enabled = true;
    const Color half = ps->DrawnColor(live[0]);
    EXPECT_NEAR(half.a, 0.5f, 1e-4f);
    EXPECT_EQ(half.r, 1);
    EXPECT_EQ(half.g, 0);
    RunFrames(world, 27);
    // The earlier copy still has its age from frame 30, so it is fetched again. After 57 of 60
    // frames 3/60 of the life is left, an alpha of 0.05.
    ps->GetParticles(live);
    EXPECT_NEAR(ps->DrawnColor(live[0]).a, 0.05f, 1e-4f);
    EXPECT_EQ(live[0].color.a, 1);  // the particle's own colour is left alone
}

// Rewrites every particle's velocity each frame, as a game component does in its Update.
class HoldVelocity final : public Component {
    ENGINE_COMPONENT(HoldVelocity)
public:
    // The freeze test leaves this unset and relies on it starting at zero.
    Vec2 velocity;
    void Update() override {
        // Needs a ParticleSystem on the same object.
        auto* ps = GetComponent<ParticleSystem>();
        std::vector<Particle> live(static_cast<size_t>(ps->particleCount()));
        ps->GetParticles(live);
        for (Particle& p : live) p.velocity = {velocity.x, velocity.y, 0};
        // The vector holds copies, so the new velocities count only once written back. Remaining
        // lifetimes go back as they were read, which is why held particles keep ageing.
        ps->SetParticles(live, static_cast<int>(live.size()));
    }
};

TEST_F(ParticleSystemTest, ZeroVelocitySetEachFrameFreezesParticlesWhileTheyAge) {
    ParticleSystem* ps = Make();
    ps->startSpeed = 3;
    ps->gravityModifier = 1;
    ps->startLifetime = 1;
    ps->Emit(4);
    RunFrames(world, 1);  // they fly for one frame before the hold starts
    std::vector<Particle> before;
    ps->GetParticles(before);
    ps->gameObject()->AddComponent<HoldVelocity>();
    RunFrames(world, 30);
    std::vector<Particle> after;
    ASSERT_EQ(ps->GetParticles(after), 4);
    for (size_t i = 0; i < 4; ++i) {
        // Exact equality holds because Update clears the velocity before the particles move in
        // that frame. Gravity is added after the move, and the next Update wipes it out before it
        // can shift anything.
        EXPECT_EQ(after[i].position, before[i].position) << i;
        EXPECT_NEAR(after[i].remainingLifetime, before[i].remainingLifetime - 0.5f, 1e-4f) << i;
    }
    // With the first frame this makes 61, just past the lifetime of 1 s.
    RunFrames(world, 30);
    EXPECT_EQ(ps->particleCount(), 0);  // frozen particles still die of age
}

TEST_F(ParticleSystemTest, SetParticlesReplacesTheLiveOnes) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 3;
    Particle a;
    a.position = {1, 2, 3};
    a.velocity = {4, 5, 0};
    a.color = {0.1f, 0.2f, 0.3f, 0.4f};
    a.size = 0.7f;
    a.remainingLifetime = 2;
    a.startLifetime = 3;
    Particle dead = a;
    dead.remainingLifetime = 0;
    // Dead particles take no place under the cap. Cutting the list to 3 first would keep a, dead,
    // a and leave only two.
    ps->SetParticles({a, dead, a, a, a});  // the dead one is dropped, the rest capped at 3
    std::vector<Particle> back;
    ASSERT_EQ(ps->GetParticles(back), 3);
    EXPECT_EQ(back[0].position, a.position);
    EXPECT_EQ(back[0].velocity, a.velocity);
    EXPECT_EQ(back[0].color, a.color);
    EXPECT_EQ(back[0].size, a.size);
    EXPECT_EQ(back[0].startLifetime, a.startLifetime);
    // The count limits how much of the list is taken: here the first of three.
    ps->SetParticles(back, 1);
    EXPECT_EQ(ps->particleCount(), 1);
    ps->SetParticles({}, 0);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlaysAtCreationOnlyWhenAskedTo) {
    ParticleSystem* autoPlay = Make(true, 30);
    ParticleSystem* held = Make(false, 30);
    EXPECT_TRUE(autoPlay->isPlaying());
    EXPECT_FALSE(held->isPlaying());
    RunFrames(world, 30);
    EXPECT_EQ(autoPlay->particleCount(), 15);
    EXPECT_EQ(held->particleCount(), 0);
    held->Play();
    RunFrames(world, 30);
    EXPECT_EQ(held->particleCount(), 15);

    // Switched off, a system stops and empties; switched on again it plays afresh.
    autoPlay->gameObject()->SetActive(false);
    // Switching off takes effect at once, with no frame needed.
    EXPECT_FALSE(autoPlay->isPlaying());
    EXPECT_EQ(autoPlay->particleCount(), 0);
    RunFrames(world, 10);
    autoPlay->gameObject()->SetActive(true);
    EXPECT_TRUE(autoPlay->isPlaying());
    held->gameObject()->SetActive(false);
    held->gameObject()->SetActive(true);
    // Play was called by hand before, but that is not remembered: switching on again follows
    // playOnAwake, which is false here.
    EXPECT_FALSE(held->isPlaying());
}

TEST_F(ParticleSystemTest, StoppingLetsParticlesFinishAndAOneShotEndsByItself) {
    ParticleSystem* ps = Make(true, 60);
    ps->startLifetime = 0.5f;
    RunFrames(world, 30);
    ps->Stop();
    // After Stop isPlaying is false at once, even with particles still in the air. A one-shot that
    // runs out by itself, as below, counts as playing until its last particle is gone.
    EXPECT_FALSE(ps->isPlaying());
    const int live = ps->particleCount();
    // One particle comes per frame and lives 30 frames, so about 30 are live; the bound only asks
    // for a good crowd.
    EXPECT_GT(live, 20);
    RunFrames(world, 1);
    EXPECT_LE(ps->particleCount(), live);  // no new ones
    RunFrames(world, 30);
    EXPECT_EQ(ps->particleCount(), 0);

    ParticleSystem* once = Make(true, 60);
    once->loop = false;
    once->duration = 0.5f;
    once->startLifetime = 0.5f;
    RunFrames(world, 30);
    EXPECT_FALSE(once->isEmitting());
    EXPECT_TRUE(once->isPlaying());  // its particles still fly
    // The last particles come out by frame 30 and live 30 frames, so 31 more outlast them all.
    RunFrames(world, 31);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->particleCount(), 0);
    once->Play();  // starts a new cycle
    // At 60 a second that is one particle a frame, counted from the start of a fresh cycle.
    RunFrames(world, 6);
    EXPECT_EQ(once->particleCount(), 6);
}

TEST_F(ParticleSystemTest, EmitWorksWithoutPlayingAndRespectsTheCap) {
    ParticleSystem* ps = Make(false);
    ps->maxParticles = 8;
    ps->Emit(5);
    ps->Emit(5);
    // The second Emit finds room for only 3 of its 5.
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_FALSE(ps->isPlaying());
    ps->startLifetime = 0;  // born dead: never appears
    ps->Clear();
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindLocalOnesMoveAlong) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        ParticleSystem* ps = Make();
        ps->simulationSpace = space;
        ps->transform().SetPosition({2, 0, 0});
        ps->Emit(1);
        // Moved between the emission and the first frame, so the two spaces must now differ: a
        // world particle keeps x = 2, a local one keeps its offset 0.
        ps->transform().SetPosition({5, 0, 0});
        RunFrames(world, 1);
        std::vector<Particle> live;
        ps->GetParticles(live);
        // Bounds are in world space whichever space the particles use, so the local particle at 0
        // counts as being at 5.
        const Rect bounds = ps->worldBounds();
        if (space == ParticleSimulationSpace::World) {
            EXPECT_EQ(live[0].position.x, 2);
            EXPECT_NEAR(bounds.center().x, 2, 1e-5f);
        } else {
            EXPECT_EQ(live[0].position.x, 0);  // local to the object
            EXPECT_NEAR(bounds.center().x, 5, 1e-5f);
        }
    }
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    ParticleSystem* circle = Make();
    circle->shape.shapeType = ParticleShapeType::Circle;
    circle->shape.radius = 2;
    circle->startSpeed = 1;
    circle->Emit(200);
    std::vector<Particle> live;
    circle->GetParticles(live);
    float farthest = 0;
    for (const Particle& p : live) {
        const Vec2 at = p.position.xy();
        farthest = std::max(farthest, at.Length());
        EXPECT_LE(at.Length(), 2 + 1e-5f);
        EXPECT_NEAR(p.velocity.Length(), 1, 1e-5f);
        // A negative dot product would mean flying back towards the centre.
        EXPECT_GE(Vec2::Dot(at, p.velocity.xy()), -1e-5f);  // outward
    }
    // With 200 particles some must land near the rim; this catches a circle that fills only its
    // middle.
    EXPECT_GT(farthest, 1.8f);

    // A cone of 30 degrees on an object turned a quarter to the left: it fans about -x.
    ParticleSystem* cone = Make();
    cone->shape.shapeType = ParticleShapeType::Cone;
    cone->shape.angle = 30;
    cone->shape.radius = 0;
    cone->startSpeed = 2;
    cone->transform().SetRotation(90);
    cone->Emit(200);
    cone->GetParticles(live);
    float widest = 0;
    for (const Particle& p : live) {
        // All particles have speed 2, so -x / 2 is the cosine of the angle from the -x axis: a
        // velocity of (-1.732, 1) gives 0.866, or 30 degrees. The clamp keeps a rounding error
        // just past 1 from turning acos into NaN.
        const float fromAxis = std::acos(std::clamp(-p.velocity.x / 2, -1.0f, 1.0f)) * 57.29578f;
        widest = std::max(widest, fromAxis);
        EXPECT_LE(fromAxis, 30.01f);
    }
    EXPECT_GT(widest, 25);
}

TEST_F(ParticleSystemTest, TimeScaleSlowsTheEffect) {
    ParticleSystem* ps = Make(true, 60);
    Time::SetTimeScale(0.5f);
    // 60 frames at half speed are 0.5 s of effect time, and 60 a second then gives 30 particles.
    RunFrames(world, 60);
    // The scale is not tied to this world, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST_F(ParticleSystemTest, RemovedSystemsLeaveTheWorldSystem) {
    ParticleSystem* ps = Make();
    ParticleSystems& systems = world.System<ParticleSystems>();
    EXPECT_EQ(systems.count(), 1u);
    world.Destroy(ps->gameObject());
    // Destroy does not remove the object on the spot; the frames let the removal happen.
    RunFrames(world, 2);
    EXPECT_EQ(systems.count(), 0u);
}

}  // namespace
