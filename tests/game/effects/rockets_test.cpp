// Rocket movers: the fireworks rocket's braking, cruise and rain message, the rocket that stops
// turning near its point, and the tilt-steered rocket switched by presses.
#include <cmath>

#include "effects_test_world.h"
#include "engine/audio/audio_source.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/effects/pen_rocket_rain_movement_script.h"
#include "game/effects/pen_rocket_train_script.h"
#include "game/effects/rocket_burst.h"
#include "game/effects/rocket_escorts.h"
#include "game/effects/rocket_script.h"

using effects_testing::EffectsTest;
using game::PenRocketRainMovementScript;
using game::PenRocketTrainScript;
using game::RocketScript;

namespace {

// Adds builders for the two kinds of rocket. A fireworks rocket follows a separate target object,
// while the other flies to a point stored in the component. The world owns what they create, so
// the returned pointers last only as long as the object.
class RocketsTest : public EffectsTest {
protected:
    // The target object outlives the rocket, so repeated calls with one name leave several in the
    // world. Each mover is given its own by pointer, not by name. It is set after the component is
    // added, so it counts only if the mover reads it later, from its first frame on.
    PenRocketRainMovementScript* Firework(const std::string& name, engine::Vec3 at, engine::Vec3 target) {
        engine::GameObject* aim = world.CreateObject(name + "Target");
        aim->transform().SetPosition(target);
        engine::GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(at);
        auto* mover = go->AddComponent<PenRocketRainMovementScript>();
        mover->tarGO = aim;
        return mover;
    }
    // The rotation is in degrees, with 0 pointing up, positive to the left and negative to the
    // right.
    RocketScript* Rocket(engine::Vec3 at, float rotation, engine::Vec3 target) {
        engine::GameObject* go = world.CreateObject("Rocket");
        go->transform().SetPosition(at);
        go->transform().SetRotation(rotation);
        auto* mover = go->AddComponent<RocketScript>();
        mover->targetVector = target;
        return mover;
    }
};

// ---- fireworks rockets ----------------------------------------------------------------------

TEST_F(RocketsTest, FireworksRocketsRemovedTogetherEachStartTwoSecondsOfRain) {
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* r =
            Firework("Rocket" + std::to_string(i), {-2.0f + 2 * i, -8, 0}, {0, 6, 0})->gameObject();
        // 4.25 seconds are 255 frames. Nothing may be posted after 254, and the two frames run
        // next leave one to spare for rounding in the summed time.
        engine::Destroy(r, 4.25f);
    }
    Frames(254);
    EXPECT_TRUE(Posts("StartBallonRain").empty());
    Frames(2);
    const auto posts = Posts("StartBallonRain");
    ASSERT_EQ(posts.size(), 3u);
    for (auto& p : posts) {
        EXPECT_EQ(p["data"], (nlohmann::json{{"int", 2}}));
        EXPECT_EQ(p["sender"], "PenRocketRainMovementScript");
    }
    // Posts come in the order they were recorded, so if the first and third share a frame, the
    // second does too.
    EXPECT_EQ(posts[0]["f"], posts[2]["f"]) << "in one frame";
}

TEST_F(RocketsTest, FireworksRocketBrakesThenCruisesAtItsOwnSpeedWithinTheBounds) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // Seeded before the rocket is built, so its random cruise speed, between 2.45 and 4.55,
        // comes from this seed.
        engine::Random::Seed(seed);
        auto* rocket = Firework("Rocket", {0, -8, 0}, {3, 4, 0});
        Frames(1);
        EXPECT_GE(rocket->defaultSpeed, 3.5f * 0.7f);
        EXPECT_LE(rocket->defaultSpeed, 3.5f * 1.3f);
        // The speed is checked before each step, so it must be exactly 1 after frames 1 to 23. The
        // loop ends with 24 frames run, and from then on the speed may change.
        for (int f = 1; f < 24; ++f) {
            EXPECT_EQ(rocket->Speed(), 1.0f) << "braking, frame " << f;
            Frames(1);
        }
        // Both start outside the permitted range of 1 to 5, on the wrong side, so the first sample
        // replaces them.
        float lo = 10, hi = 0;
        for (int f = 0; f < 300; ++f) {
            Frames(1);
            lo = std::min(lo, rocket->Speed());
            hi = std::max(hi, rocket->Speed());
        }
        EXPECT_GE(lo, 1.0f);
        EXPECT_LE(hi, 5.0f);
        // The speed keeps moving around its cruise instead of settling on it, so the tolerance
        // allows for that swing.
        EXPECT_NEAR(rocket->Speed(), rocket->defaultSpeed, 0.11f) << "hovers round its cruise";
        // The extra frame lets the removal happen before the next seed's rocket is built.
        engine::Destroy(rocket->gameObject());
        Frames(1);
    }
}

TEST_F(RocketsTest, FireworksRocketPointingUpCoversTwiceItsSpeedPerFrame) {
    // The target is straight above, so the rocket has no reason to turn and both parts of its
    // stride point up. At the braking speed of 1 it climbs 2 / 60, about 0.033, in the measured
    // frame.
    auto* rocket = Firework("Rocket", {0, -8, 0}, {0, 100, 0});
    Frames(1);
    const float before = rocket->transform().position().y;
    Frames(1);
    const float speed = rocket->Speed();
    EXPECT_NEAR(rocket->transform().position().y - before, 2 * speed * kFrame, 1e-5);
    EXPECT_NEAR(rocket->transform().position().x, 0, 1e-6);
    EXPECT_NEAR(rocket->transform().rotation(), 0, 1e-4);
}

// The second part of a stride is taken in the rocket's own frame, so it is turned once more:
// a rocket heading at angle a moves along up(a) and then along up(2a).
TEST_F(RocketsTest, ATurnedRocketsStrideIsTurnedTwice) {
    auto up = [](float degrees) { return engine::Mathf::Rotate({0, 1}, degrees); };
    for (float angle : {0.0f, 90.0f, -45.0f, 150.0f}) {
        const engine::Vec3 start{0, 0, 0};
        // The target lies 50 units along the heading, so the small drift of three frames hardly
        // alters the bearing and the angle stays practically constant.
        const engine::Vec3 ahead = start + engine::Vec3(up(angle) * 50);
        for (bool fireworks : {true, false}) {
            engine::GameObject* go;
            float firstShare;  // of the speed, along up(angle)
            if (fireworks) {
                go = Firework("Rocket", start, ahead)->gameObject();
                firstShare = 1;
            } else {
                go = Rocket(start, angle, ahead)->gameObject();
                // This rocket moves two shares along its heading before the part that is turned
                // again. At 90 degrees up(90) is (-1, 0) and up(180) is (0, -1), so it steps (-2,
                // -1) times speed / 60, where the fireworks rocket steps (-1, -1).
                firstShare = 2;
            }
            // The fireworks builder sets no rotation, so the heading is given here, before the
            // first frame.
            go->transform().SetRotation(angle);
            Frames(2);
            const engine::Vec3 before = go->transform().position();
            Frames(1);
            const float speed = fireworks ? go->GetComponent<PenRocketRainMovementScript>()->currentSpeed
                                          : go->GetComponent<RocketScript>()->currentSpeed;
            const engine::Vec2 expected = (up(angle) * firstShare + up(2 * angle)) * (speed * kFrame);
            const engine::Vec3 step = go->transform().position() - before;
            EXPECT_NEAR(step.x, expected.x, 1e-4) << angle << (fireworks ? " fireworks" : " rocket");
            EXPECT_NEAR(step.y, expected.y, 1e-4) << angle << (fireworks ? " fireworks" : " rocket");
            engine::Destroy(go);
            Frames(1);
        }
    }
}

TEST_F(RocketsTest, FireworksRocketTurnsTowardsItsTargetAndComesBackRoundIt) {
    auto* rocket = Firework("Rocket", {0, -8, 0}, {4, -8, 0});  // to the right: heading -90
    Frames(30);
    const float early = rocket->transform().rotation();
    // The full turn would be -90. Being part of the way there after half a second shows that it
    // turns gradually.
    EXPECT_LT(early, 0);
    EXPECT_GT(early, -90);
    // The closest approach is tracked over ten seconds, because a circling rocket may be farther
    // out at the moment the loop ends. The final limit of 4 is its starting distance, so it must
    // not have flown off.
    float nearest = 100;
    for (int f = 0; f < 600; ++f) {
        Frames(1);
        nearest = std::min(nearest, engine::Vec3::Distance(rocket->transform().position(), {4, -8, 0}));
    }
    EXPECT_LT(nearest, 1.0f) << "it keeps circling near the target";
    EXPECT_LT(engine::Vec3::Distance(rocket->transform().position(), {4, -8, 0}), 4.0f);
}

TEST_F(RocketsTest, FireworksRocketWithoutATargetStillRisesAndPlaysItsSound) {
    engine::GameObject* go = world.CreateObject("Rocket");
    go->transform().SetPosition({1, -8, 0});
    auto* sound = go->AddComponent<engine::AudioSource>();
    // With automatic play off, the play event looked for below has to come from the mover.
    sound->playOnAwake = false;
    sound->clip.SetPath("audio/fireworks.wav");
    // Added directly instead of through the builder, so tarGO stays unset.
    go->AddComponent<PenRocketRainMovementScript>();
    Frames(60);
    EXPECT_TRUE(trace.Logged("warning", "has no tarGO"));
    // Even at the braking speed of 1, a doubled stride climbs about 2 units in these 60 frames, so
    // 1 is a loose lower limit.
    EXPECT_GT(go->transform().position().y, -8 + 1.0f);
    EXPECT_NEAR(go->transform().position().x, 1, 1e-4);
    bool played = false;
    for (auto& e : trace.Of("sound")) played |= e["mode"] == "play" && e["clip"] == "audio/fireworks.wav";
    EXPECT_TRUE(played);
}

// A rocket with escorts sends copies up beside it, left then right, aiming to the sides of its
// target and bursting earlier and once each; only the rocket itself starts the rain.
TEST_F(RocketsTest, EscortsFlyBesideTheRocketAndStartNoRain) {
    PenRocketRainMovementScript* rocket = Firework("Rocket", {1, -8, 0}, {0, 6, 0});
    engine::GameObject* go = rocket->gameObject();
    // Scaled before the first frame, so the escorts can take over both the size and the spacing
    // that depends on it.
    go->transform().SetLocalScale({2, 2, 1});
    auto* escorts = go->AddComponent<game::RocketEscorts>();
    go->AddComponent<game::RocketBurst>()->count = 3;
    engine::Destroy(go, 4.25f);
    Frames(1);
    // The rocket itself and its two escorts, all present after a single frame.
    ASSERT_EQ(world.FindObjectsOfType<PenRocketRainMovementScript>().size(), 3u);
    // Index 0 is the left escort and index 1 the right. With scale 2 the offset is 0.8 * 2 = 1.6,
    // so they start near x = -0.6 and x = 2.6. The tolerance covers the movement of the first
    // frame.
    const float sides[] = {-1, 1};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* escort = world.Find("Rocket_escort_" + std::to_string(i));
        ASSERT_TRUE(escort) << i;
        // Launched beside it, 0.8 of its size apart.
        EXPECT_NEAR(escort->transform().position().x, 1 + sides[i] * 0.8f * 2, 0.1f) << i;
        EXPECT_EQ(escort->transform().localScale(), go->transform().localScale());
    }
    // The escorts are copies of a rocket that has escorts, so they get a few frames in which they
    // could launch their own.
    Frames(3);
    ASSERT_EQ(world.FindObjectsOfType<PenRocketRainMovementScript>().size(), 3u) << "no escorts of escorts";
    for (int i = 0; i < 2; ++i) {
        auto* mover = world.Find("Rocket_escort_" + std::to_string(i))->GetComponent<PenRocketRainMovementScript>();
        EXPECT_FALSE(mover->startsRain);
        // The target object stands at x = 0, so each escort's aim is just its side times the
        // spread.
        EXPECT_EQ(mover->targetWorldPos, (engine::Vec3{sides[i] * escorts->aimSpread, 6, 0})) << i;
        // The rocket's own count is 3; a copy that kept it would burst as often as the rocket.
        EXPECT_EQ(mover->GetComponent<game::RocketBurst>()->count, 1);
    }
    EXPECT_EQ(rocket->targetWorldPos, (engine::Vec3{0, 6, 0})) << "the rocket keeps its own target";
    // Both escorts burst before the rocket, and start nothing.
    Frames(static_cast<int>((escorts->firstBurst + escorts->burstStep) * 60) - 4 + 2);
    // The frames just run reach firstBurst + burstStep seconds after launch: the 4 frames already
    // spent are subtracted and 2 are added as slack.
    EXPECT_FALSE(world.Find("Rocket_escort_0"));
    EXPECT_FALSE(world.Find("Rocket_escort_1"));
    EXPECT_TRUE(world.Find("Rocket"));
    EXPECT_TRUE(Posts("StartBallonRain").empty());
    // These frames must carry the rocket past frame 255, when its 4.25 seconds are up. If the
    // escorts' burst times are made much shorter, 40 may no longer be enough.
    Frames(40);
    EXPECT_FALSE(world.Find("Rocket"));
    EXPECT_EQ(Posts("StartBallonRain").size(), 1u);
}

// ---- rockets to a fixed point ---------------------------------------------------------------

TEST_F(RocketsTest, RocketStartingNearItsPointNeverTurnsAndFliesAtTwiceItsSpeed) {
    // The point is only about 0.22 away, so the rocket counts as near in its first frame and keeps
    // its heading of 30 degrees.
    auto* rocket = Rocket({0, 0, 0}, 30, {0.2f, 0.1f, 0});
    Frames(1);
    ASSERT_TRUE(rocket->stopRotation);
    for (int f = 0; f < 30; ++f) {
        const engine::Vec3 before = rocket->transform().position();
        Frames(1);
        const engine::Vec3 step = rocket->transform().position() - before;
        const engine::Vec2 along = engine::Mathf::Rotate({0, 1}, 30);
        // Once turning has stopped, the whole stride follows the heading, with no part turned a
        // second time. At speed 1 and 30 degrees the step is about (-0.0167, 0.0289).
        EXPECT_NEAR(step.x, along.x * 2 * rocket->currentSpeed * kFrame, 1e-5);
        EXPECT_NEAR(step.y, along.y * 2 * rocket->currentSpeed * kFrame, 1e-5);
        EXPECT_EQ(rocket->transform().rotation(), 30);
    }
}

TEST_F(RocketsTest, RocketOnceNearItsPointKeepsStraightWhenItMovesAway) {
    // The point is 4 units up and slightly to the right, so the rocket must make a small negative
    // turn before it gets near.
    auto* rocket = Rocket({0, -4, 0}, 0, {0.5f, 0, 0});
    float turnedTo = 0;
    // Gives it up to four seconds and leaves as soon as the flag is set, so turnedTo holds the
    // heading at that moment.
    for (int f = 0; f < 240 && !rocket->stopRotation; ++f) {
        Frames(1);
        turnedTo = rocket->transform().rotation();
    }
    ASSERT_TRUE(rocket->stopRotation) << "it reaches its point";
    EXPECT_LT(turnedTo, 0) << "it had turned right towards it";
    const float heading = rocket->transform().rotation();
    // Two more seconds take it over 3 units away again. The flag must stay set, or the rocket
    // would turn back towards its point.
    Frames(120);
    EXPECT_TRUE(rocket->stopRotation);
    EXPECT_EQ(rocket->transform().rotation(), heading);
    EXPECT_GT(engine::Vec3::Distance(rocket->transform().position(), {0.5f, 0, 0}), 3.0f);
}

TEST_F(RocketsTest, RocketSpeedEasesTowardsItsCruiseWithinItsBounds) {
    // The point is 200 units straight above, so the rocket neither turns nor arrives while its
    // speed is measured.
    auto* rocket = Rocket({0, -100, 0}, 0, {0, 100, 0});
    const struct {
        int frames;
        float speed;
    } cases[] = {{1, 1.0f}, {12, 1.0f + 11 * 5.0f / 60}, {60, 4.0f}};
    // The frame numbers in the table are totals from launch, so each round runs only the
    // difference. The speed starts at 1 and gains 5 / 60 a frame from the second frame on, about
    // 1.92 after 12 frames. It reaches 4 after some 36 more frames and must hold there. The
    // tolerance is just over one frame's gain.
    int done = 0;
    for (const auto& c : cases) {
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(rocket->currentSpeed, c.speed, 0.09f) << c.frames;
    }
}

// ---- the tilt-steered rocket ----------------------------------------------------------------

class TiltRocketTest : public RocketsTest {
protected:
    // Builds the rocket with its trail child before the first frame runs. Gravity is off, so what
    // moves the body is the script's push. The smoke and the streak both start switched off, which
    // lets the tests see a press turn them on. The closing frame lets the components start before
    // a test presses.
    void SetUp() override {
        rocket = world.CreateObject("TrainRocket");
        body = rocket->AddComponent<engine::Rigidbody2D>();
        body->SetGravityScale(0);
        script = rocket->AddComponent<PenRocketTrainScript>();
        engine::GameObject* trail =
            world.CreateObject(PenRocketTrainScript::kTrailName, &rocket->transform());
        smoke = trail->AddComponent<engine::ParticleSystem>();
        smoke->playOnAwake = false;
        streak = trail->AddComponent<engine::SpriteRenderer>();
        streak->SetEnabled(false);
        Frames(1);
    }
    // The reading is set before the frame, so the script sees it in that same frame. It stays in
    // force for later frames until the next call.
    void Tilt(engine::Vec3 g) {
        engine::Input::SetAcceleration(g);
        Frames(1);
    }
    // The world owns all of these; SetUp fills them in anew for each test.
    engine::GameObject* rocket = nullptr;
    engine::Rigidbody2D* body = nullptr;
    PenRocketTrainScript* script = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    engine::SpriteRenderer* streak = nullptr;
};

TEST_F(TiltRocketTest, DoesNothingUntilPressed) {
    // A clear tilt, so staying still can only be due to the rocket not having been pressed.
    Tilt({0.5f, 0.2f, -0.8f});
    Frames(30);
    EXPECT_FALSE(script->activated);
    EXPECT_EQ(rocket->transform().rotation(), 0);
    EXPECT_EQ(body->constantForce(), (engine::Vec2{}));
    EXPECT_FALSE(streak->enabled());
}

TEST_F(TiltRocketTest, PressedItIsPushedAndTurnedByTheTiltWithItsTrailShown) {
    script->OnPress();
    EXPECT_TRUE(script->activated);
    EXPECT_TRUE(smoke->playOnAwake);
    EXPECT_TRUE(streak->enabled());
    Tilt({0.5f, 0, -0.87f});  // tilted to the right: v = (-0.5, 0), heading 90
    const engine::Vec2 push = body->constantForce();
    // The expected push is (-0.6, 0.96): a purely sideways tilt still pushes the rocket upwards.
    EXPECT_NEAR(push.x, -0.5f * 0.5f * 1.2f * 2, 1e-5);
    EXPECT_NEAR(push.y, 0.8f * 0.5f * 1.2f * 2, 1e-5);
    // After one frame the turn has only begun; the ten seconds that follow bring it to 90.
    EXPECT_GT(rocket->transform().rotation(), 0);
    Frames(600);
    EXPECT_NEAR(rocket->transform().rotation(), 90, 1);
    EXPECT_LT(rocket->transform().position().x, -1) << "the push moves it";
}

TEST_F(TiltRocketTest, FlatDeviceGivesNoPushAndTurnsItToMinusNinety) {
    script->OnPress();
    Tilt({0, 0, -1});
    // With no tilt the push is zero, its upward part included, yet the rocket still turns, to a
    // resting heading of -90.
    Frames(600);
    EXPECT_EQ(body->constantForce(), (engine::Vec2{}));
    EXPECT_NEAR(rocket->transform().rotation(), -90, 1);
    EXPECT_NEAR(rocket->transform().position().x, 0, 1e-4);
}

TEST_F(TiltRocketTest, ASecondPressHandsTheRocketBackToThePhysics) {
    script->OnPress();
    Tilt({0.5f, 0, -0.87f});
    Frames(10);
    script->OnPress();
    EXPECT_FALSE(script->activated);
    EXPECT_FALSE(smoke->playOnAwake);
    EXPECT_FALSE(streak->enabled());
    // Checked before another frame runs, so the press itself must clear the push; a force left on
    // the body would go on accelerating it.
    EXPECT_EQ(body->constantForce(), (engine::Vec2{}));
    const float heading = rocket->transform().rotation();
    const engine::Vec2 velocity = body->velocity();
    // Tilts the opposite way after the heading and velocity were noted, so a script still steering
    // would show up as a change in either.
    Tilt({-0.5f, 0.3f, -0.8f});
    Frames(30);
    EXPECT_EQ(rocket->transform().rotation(), heading);
    EXPECT_NEAR(body->velocity().x, velocity.x, 1e-4) << "no more push: it drifts on";
}

}  // namespace
