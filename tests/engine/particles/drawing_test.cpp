// Particles as they come out on a headless frame.
#include "../render/render_fixture.h"
#include "engine/core/random.h"
#include "engine/particles/particle_system.h"

using namespace engine;
using render_testing::Near;

namespace {

// Tests place a system with Make, emit by hand, render with Frames and compare pixels sampled at
// world positions.
class ParticleDrawingTest : public render_testing::RenderTest {
protected:
    // A still system at `at` that makes particles only when told to.
    ParticleSystem* Make(Vec3 at, Color color, float size) {
        // Holds Awake back until Make returns, so that playOnAwake is already false when the
        // system wakes. Without it the system could start playing by itself.
        World::AwakeDeferral whole(world);
        GameObject* go = world.CreateObject("effect");
        go->transform().SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        // With no speed a particle stays where it was emitted, so the tests can sample fixed
        // positions however many frames run.
        ps->startSpeed = 0;
        ps->startLifetime = 10;
        ps->startSize = size;
        ps->startColor = color;
        return ps;
    }
};

TEST_F(ParticleDrawingTest, SoftDotsInTheirColourWhereTheParticlesAre) {
    ParticleSystem* ps = Make({2, 3, 0}, {1, 0, 0, 1}, 2);
    ps->Emit(1);
    Frames();
    EXPECT_TRUE(Near(At({2, 3, 0}), {1, 0, 0}, 0.06f));              // the dot's heart is solid
    // 0.75 of the way to the rim the dot covers about 44%, and the remaining 56% is the blue of
    // the sky.
    EXPECT_TRUE(Near(At({2.75f, 3, 0}), {0.44f, 0, 0.56f}, 0.12f));  // softer towards the rim
    EXPECT_TRUE(Near(At({3.2f, 3, 0}), kSky));                       // outside its 1-unit radius
    // This point is 0.9 off on both axes, about 1.27 from the centre: inside the 2 x 2 square but
    // outside the circle of radius 1.
    EXPECT_TRUE(Near(At({2.9f, 3.9f, 0}), kSky));                    // a round dot, not a square
}

TEST_F(ParticleDrawingTest, GivenSpriteIsDrawnAtTheParticleSize) {
    ParticleSystem* ps = Make({0, 0, 0}, Color::White(), 2);
    ps->sprite.Set(render_testing::SolidSprite({0, 1, 0, 1}, 10, 10, 10));  // 1 x 1 unit art
    ps->Emit(1);
    Frames();
    // The art is scaled from 1 unit to 2, so its edges lie 1 from the centre: 0.9 is inside and
    // 1.1 outside.
    EXPECT_TRUE(Near(At({0.9f, 0.9f, 0}), {0, 1, 0}));  // a square of 2 x 2 units
    EXPECT_TRUE(Near(At({1.1f, 0, 0}), kSky));
}

TEST_F(ParticleDrawingTest, FadeOverLifetimeShowsThroughToTheSky) {
    ParticleSystem* ps = Make({0, 0, 0}, {1, 0, 0, 1}, 4);
    // White art leaves the particle's own colour unchanged, and a solid sprite has no soft rim to
    // blur the reading.
    ps->sprite.Set(render_testing::SolidSprite(Color::White()));
    ps->startLifetime = 1;
    ps->colorOverLifetime.enabled = true;
    ps->Emit(1);
    Frames(30);  // half its life
    EXPECT_TRUE(Near(At({0, 0, 0}), {0.5f, 0, 0.5f}, 0.04f));
}

TEST_F(ParticleDrawingTest, LocalSpaceParticlesAreDrawnWithTheirObject) {
    ParticleSystem* ps = Make({-3, 0, 0}, {1, 1, 0, 1}, 1);
    ps->simulationSpace = ParticleSimulationSpace::Local;
    ps->sprite.Set(render_testing::SolidSprite(Color::White()));
    ps->Emit(1);
    Frames();
    EXPECT_TRUE(Near(At({-3, 0, 0}), {1, 1, 0}));
    // Moved after the emission, so the live particle itself has to follow the object.
    ps->transform().SetPosition({3, 5, 0});
    Frames();
    EXPECT_TRUE(Near(At({-3, 0, 0}), kSky));
    EXPECT_TRUE(Near(At({3, 5, 0}), {1, 1, 0}));
}

TEST_F(ParticleDrawingTest, SortingOrderPutsParticlesInFrontOfOrBehindSprites) {
    AddSprite("card", {0, 1, 1, 1}, {0, 0, 0}, 40);  // 4 x 4 units of cyan
    ParticleSystem* ps = Make({0, 0, 0}, {1, 0, 0, 1}, 2);
    ps->sprite.Set(render_testing::SolidSprite(Color::White()));
    ps->Emit(1);
    struct Case {
        int order;
        Color expected;
    };
    // One live particle serves both cases. Only sortingOrder changes between the frames, so a new
    // order must show without emitting again.
    for (const Case& c : {Case{1, {1, 0, 0, 1}}, Case{-1, {0, 1, 1, 1}}}) {
        ps->sortingOrder = c.order;
        Frames();
        EXPECT_TRUE(Near(At({0, 0, 0}), c.expected)) << "order " << c.order;
    }
    // One renderer each for the card and the system. Either may be drawn afresh or come from the
    // cache, so only the sum is fixed.
    EXPECT_EQ(render->lastFrameStats().renderersDrawn + render->lastFrameStats().renderersCached, 2);
}

}  // namespace
