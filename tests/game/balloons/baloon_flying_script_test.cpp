// The flying balloon: bursting off the screen, tilt steering, detaching, the circling centre and
// the orbit.
#include "game/balloons/baloon_flying_script.h"

#include <cmath>

#include "balloon_test_world.h"
#include "engine/core/mathf.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/platform/touch.h"
#include "engine/messages/notification_bus.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/hinge_joint_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;
using game::BaloonFlyingScript;

namespace {

// Degrees of the direction from `centre` to `p`.
float AngleAround(Vec3 centre, Vec3 p) {
    // Counter-clockwise from the positive x axis, between -180 and 180: a point straight below the
    // centre gives -90.
    return std::atan2(p.y - centre.y, p.x - centre.x) * Mathf::Rad2Deg;
}

// Takes away outside influences: no gravity, a level device and a locomotive that does not give
// way. What a balloon then does comes from its script, its hinge or the input a test feeds in.
class FlyingBalloonTest : public balloon_testing::BalloonTest {
protected:
    FlyingBalloonTest() {
        GameObject* holder = world.CreateObject("Main Camera");
        holder->SetTag("MainCamera");
        holder->transform().SetPosition({0, 0, -10});
        camera = holder->AddComponent<Camera>();  // 9 x 16 units around the origin
        GameObject* loco = world.CreateObject("Locomotive");
        locomotive = loco->AddComponent<Rigidbody2D>();
        // A kinematic body is not moved by the hinge, so the anchor of an attached balloon stays
        // where it is.
        locomotive->SetIsKinematic(true);
        world.System<PhysicsWorld>().SetGravity({0, 0});
        world.System<InputSystem>();  // the tilt and presses reach the frame through it
        // Input is static, so the tilt left by an earlier test has to be replaced. Level means x
        // and y are 0, which gives no pull.
        Input::SetAcceleration({0, 0, -1});
        // Drops what the setup recorded, so tests can compare post counts with exact numbers.
        trace.Clear();
    }

    // A balloon with its sprite, body, hinge to the locomotive and press collider; the script
    // takes its first frame at the next frame.
    BaloonFlyingScript* Balloon(Vec3 at, bool attached, const char* name = "Balloon") {
        GameObject* b = world.CreateObject(name);
        b->transform().SetPosition(at);
        b->AddComponent<SpriteRenderer>();
        b->AddComponent<Rigidbody2D>();
        auto* hinge = b->AddComponent<HingeJoint2D>();
        hinge->connectedBody = locomotive;
        b->AddComponent<CircleCollider2D>()->radius = 0.5f;
        auto* script = b->AddComponent<BaloonFlyingScript>();
        // Set before the script's first frame, which enables or disables the hinge according to
        // it.
        script->activated = attached;
        return script;
    }

    // A detached balloon that has had its first frame, with its circling centre moved to `centre`.
    BaloonFlyingScript* CirclingBalloon(Vec3 at, Vec3 centre) {
        BaloonFlyingScript* b = Balloon(at, false);
        // The first frame sets zeroPoint 0.1 above the balloon and already moves a detached
        // balloon by 1/60 unit. Position and centre are therefore set after it; set earlier, the
        // centre would be overwritten.
        Frames(1);
        b->transform().SetPosition(at);
        b->zeroPoint = centre;
        return b;
    }

    Camera* camera = nullptr;
    Rigidbody2D* locomotive = nullptr;
};

}  // namespace

// ---- attached -----------------------------------------------------------------------------------

TEST_F(FlyingBalloonTest, AnAttachedBalloonFarOffTheScreenBurstsInBlackOnce) {
    // The reach is 1.75 x |(4.5, 8)|, about 16.06 units from the centre.
    const Vec3 far[] = {{0, -16.2f, 0}, {-12, 11, 0}, {16.1f, 0, 0}};
    // The distances are 16.2, the root of 144 + 121 or about 16.28, and 16.1: each lies just past
    // the reach, below, diagonally and to the side.
    for (const Vec3 at : far) {
        BaloonFlyingScript* b = Balloon(at, true);
        // The script pointer must not be used once the balloon has burst, so its removal is
        // watched through a reference that turns empty.
        Ref<GameObject> balloon(b->gameObject());
        Frames(1);
        EXPECT_FALSE(balloon) << at.x << "," << at.y << " is removed";
        const auto explosions = Explosions();
        ASSERT_EQ(explosions.size(), 1u) << at.x << "," << at.y;
        EXPECT_EQ(explosions[0].position, at);
        EXPECT_EQ(explosions[0].color, Color::Black());
        const auto posts = Posts("LetterCrashed");
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0]["sender"], "BaloonFlyingScript");
        EXPECT_TRUE(posts[0]["data"].is_null());
        Frames(5);
        EXPECT_EQ(Posts("LetterCrashed").size(), 1u) << "once only";
        trace.Clear();
        // A copy left over from this pass would break the check for exactly one explosion in the
        // next. The particles live one second and this waits five.
        Frames(300);  // let the explosion go before the next case
    }
}

TEST_F(FlyingBalloonTest, BalloonsWithinReachOrDetachedDoNotBurst) {
    struct Case {
        Vec3 at;
        bool attached;
    } cases[] = {
        {{0, -15.9f, 0}, true},
        {{11, 11, 0}, true},   // 242 < 258 squared units
        {{0, -30, 0}, false},  // detached balloons never burst
    };
    for (const Case& c : cases) {
        Ref<GameObject> balloon(Balloon(c.at, c.attached)->gameObject());
        Frames(3);
        EXPECT_TRUE(balloon) << c.at.x << "," << c.at.y;
    }
    // The balloons of all the cases remain in the world together, so these two checks cover the
    // whole table.
    EXPECT_TRUE(Explosions().empty());
    EXPECT_TRUE(Posts("LetterCrashed").empty());
}

TEST_F(FlyingBalloonTest, TheReachIsMeasuredFromTheCameraCentreToTheCornerFromTheOrigin) {
    camera->transform().SetPosition({2, 1, -10});
    // Centre (2, 1); corner (6.5, 9), so the reach is 1.75 x |(6.5, 9)|, about 19.43.
    Ref<GameObject> inside(Balloon({2, 1 - 19.3f, 0}, true, "Inside")->gameObject());
    // 19.3 and 19.5 lie on either side of 19.43. With the 16.06 of a camera at the origin the
    // inside balloon would burst too, so the pair shows that the corner's distance from the origin
    // grows as the camera moves.
    Ref<GameObject> outside(Balloon({2 + 19.5f, 1, 0}, true, "Outside")->gameObject());
    Frames(1);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
}

TEST_F(FlyingBalloonTest, TiltPullsWithALiftAndTurnsTheBalloon) {
    struct Case {
        Vec3 tilt;      // the device's acceleration, in g
        Vec2 force;     // (v + (0, 0.8)) x |v| x 1.3 x 70000 with v = (-a.x, -a.y)
        float heading;  // the rotation the balloon turns to
    } cases[] = {
        {{0, 0, -1}, {0, 0}, -90},  // flat: no pull, and a zero direction heads -90
        {{0.5f, 0, -0.87f}, {-0.5f * 45500, 0.8f * 45500}, 90},
        {{0, -0.5f, -0.87f}, {0, 1.3f * 45500}, 0},
        {{-0.3f, 0.4f, -0.87f}, {0.3f * 45500, 0.4f * 45500}, Mathf::HeadingDegrees({0.3f, -0.4f})},
    };
    // Only x and y of the tilt enter the force. In the last case v = (0.3, -0.4) has length 0.5,
    // so the factor is 0.5 x 1.3 x 70000 = 45500; the lift turns -0.4 into 0.4 and the force is
    // (13650, 18200). The heading follows v without the lift.
    for (const Case& c : cases) {
        Input::SetAcceleration(c.tilt);
        BaloonFlyingScript* b = Balloon({0, 0, 0}, true);
        // None of the expected headings is 30, so each case has to turn the balloon.
        b->transform().SetRotation(30);
        Frames(1);
        const Vec2 f = b->rb->constantForce();
        EXPECT_NEAR(f.x, c.force.x, 1) << "tilt " << c.tilt.x << "," << c.tilt.y;
        EXPECT_NEAR(f.y, c.force.y, 1) << "tilt " << c.tilt.x << "," << c.tilt.y;
        // One frame turns it 1/60 of the way; the first-frame step runs too.
        EXPECT_NEAR(Mathf::DeltaAngle(b->transform().rotation(), Mathf::SlerpZ(30, c.heading, 1 / 60.0f)), 0,
                    0.05f);
        // Removal is completed by the frame that follows, so the next balloon starts at the origin
        // alone.
        world.Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(FlyingBalloonTest, OnAFlatDeviceTheBalloonSettlesAtMinus90WithoutMoving) {
    BaloonFlyingScript* b = Balloon({1, 2, 0}, true);
    b->transform().SetRotation(45);
    // Each frame covers 1/60 of the remaining angle. From 45 to -90 is 135 degrees, and 135 x
    // (59/60)^600 leaves about 0.006, within the tolerance of 0.01.
    Frames(600);
    EXPECT_NEAR(Mathf::DeltaAngle(b->transform().rotation(), -90), 0, 0.01f);
    EXPECT_EQ(b->rb->constantForce(), Vec2(0, 0));
    EXPECT_NEAR(Vec3::Distance(b->transform().position(), {1, 2, 0}), 0, 1e-3f);
}

TEST_F(FlyingBalloonTest, TheHingeHoldsOnlyWhileTheBalloonIsAttached) {
    BaloonFlyingScript* attached = Balloon({0, 1, 0}, true, "Attached");
    BaloonFlyingScript* loose = Balloon({0, -1, 0}, false, "Loose");
    Frames(1);
    EXPECT_TRUE(attached->joint->enabled());
    EXPECT_TRUE(attached->joint->isConnected());
    EXPECT_FALSE(loose->joint->enabled());
    // Both values are in place after one frame: 20 is the orbit speed in degrees per second, and
    // the centre lies 0.1 above the starting point (0, 1).
    EXPECT_EQ(attached->currentSpeed, 20.0f);
    EXPECT_EQ(attached->zeroPoint, Vec3(0, 1.1f, 0));
}

// ---- detaching ----------------------------------------------------------------------------------

TEST_F(FlyingBalloonTest, APressDetachesForGoodAndTheBalloonStraightensUpTheShortWay) {
    BaloonFlyingScript* b = Balloon({1, 1, 0}, true);
    Frames(1);
    // From -160 the short way to 0 is 160 degrees through the negative angles; the other way would
    // be 200 degrees.
    b->transform().SetRotation(-160);
    b->OnPress();
    // The press takes effect within the call: all of these are checked before another frame runs.
    EXPECT_FALSE(b->activated);
    EXPECT_TRUE(b->dragging);
    EXPECT_TRUE(b->disconectionInProcess);
    EXPECT_FALSE(b->joint->enabled());
    EXPECT_TRUE(b->rb->isKinematic());
    auto* sr = b->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sortingLayerName, "Foreground");
    EXPECT_EQ(sr->sortingOrder, 100);
    Frames(9);
    // Part way it has turned through -80, not the long way round through 180 and 90.
    const float partway = Mathf::DeltaAngle(0, b->transform().rotation());
    EXPECT_GT(partway, -160);
    EXPECT_LT(partway, -10);
    const Vec3 held = b->transform().position();
    // Long enough for the turn to end, while the position must match the one taken part way.
    Frames(60);
    EXPECT_NEAR(Mathf::DeltaAngle(b->transform().rotation(), 0), 0, 1e-3f);
    EXPECT_EQ(b->transform().position(), held) << "a held balloon is not moved by the script";
    b->OnRelease();
    EXPECT_FALSE(b->dragging);
    EXPECT_FALSE(b->disconectionInProcess);
    // A second press holds it again but never attaches it.
    b->OnPress();
    EXPECT_TRUE(b->dragging);
    EXPECT_FALSE(b->disconectionInProcess);
    EXPECT_FALSE(b->activated);
    b->OnRelease();
    Frames(30);
    EXPECT_FALSE(b->joint->enabled());
    EXPECT_TRUE(b->rb->isKinematic());
}

TEST_F(FlyingBalloonTest, APressBeforeTheFirstFrameStillDetaches) {
    BaloonFlyingScript* b = Balloon({1, 1, 0}, true);
    // The first frame comes after the press here, and must find activated already false instead of
    // enabling the hinge.
    b->OnPress();
    Frames(1);
    EXPECT_FALSE(b->activated);
    EXPECT_FALSE(b->joint->enabled());
    EXPECT_TRUE(b->rb->isKinematic());
}

TEST_F(FlyingBalloonTest, AReleasePutsTheCentreJustBeyondTheBalloonAwayFromTheScreenCentre) {
    struct Case {
        Vec3 at;
        Vec3 zeroPoint;
    } cases[] = {
        {{3, 0, 0}, {3.005f, 0, 0}},
        {{0, -2, 0}, {0, -2.005f, 0}},
        {{3, 4, 0}, {3.003f, 4.004f, 0}},
        {{0, 0, 0}, {0, 0, 0}},  // at the centre: no direction, the centre is the balloon itself
    };
    // The centre goes 0.005 further out along the unit direction: for (3, 4) that direction is
    // (0.6, 0.8), which adds (0.003, 0.004).
    for (const Case& c : cases) {
        BaloonFlyingScript* b = Balloon(c.at, false);
        Frames(1);
        // The first frame has moved the detached balloon a little, so it is put back. Press and
        // release then follow without a frame between them, and the centre is computed from
        // exactly this position.
        b->transform().SetPosition(c.at);
        b->OnPress();
        b->OnRelease();
        EXPECT_NEAR(b->zeroPoint.x, c.zeroPoint.x, 1e-5f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(b->zeroPoint.y, c.zeroPoint.y, 1e-5f) << c.at.x << "," << c.at.y;
        world.Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(FlyingBalloonTest, ABalloonReleasedAtTheScreenCentreStaysPut) {
    BaloonFlyingScript* b = Balloon({0, 0, 0}, true);
    Frames(1);
    b->transform().SetPosition({0, 0, 0});
    b->OnPress();
    Frames(30);  // it straightens up meanwhile
    b->OnRelease();
    EXPECT_EQ(b->zeroPoint, Vec3(0, 0, 0));
    // At distance 0 the balloon is nearer than the band and would be pushed outwards, but there is
    // no direction to push along. It must stay exactly in place, without an invalid position from
    // dividing by a zero length.
    Frames(180);
    EXPECT_EQ(b->transform().position(), Vec3(0, 0, 0));
}

TEST_F(FlyingBalloonTest, AfterAReleaseItDriftsTowardsTheScreenCentreThenOrbitsTheReleasePoint) {
    BaloonFlyingScript* b = Balloon({3, 0, 0}, true);
    Frames(1);
    b->transform().SetPosition({3, 0, 0});
    b->OnPress();
    b->OnRelease();
    // The centre is now at (3.005, 0), just to the right, so moving away from it means moving
    // left.
    Frames(60);  // one second at 1 unit per second, straight to the left
    EXPECT_NEAR(b->transform().position().x, 2, 0.02f);
    EXPECT_NEAR(b->transform().position().y, 0, 1e-4f);
    // The band's inner edge, 1.35 from the centre, is reached at x = 1.655 after about 81 frames.
    // The remaining 99 or so are spent orbiting at 20 degrees a second, roughly 33 degrees, which
    // from the left side leads downwards.
    Frames(120);
    const float d = Vec3::Distance(b->transform().position(), b->zeroPoint);
    EXPECT_GE(d, 1.35f - 0.02f);
    EXPECT_LE(d, 1.65f);
    EXPECT_LT(b->transform().position().y, -0.1f) << "orbiting counter-clockwise from the left";
}

TEST_F(FlyingBalloonTest, ATapOnTheScreenDetachesTheBalloonUnderIt) {
    BaloonFlyingScript* b = Balloon({1, 1, 0}, true);
    Frames(1);
    b->transform().SetPosition({1, 1, 0});
    // The tap is given in pixels, so the balloon's world position is converted through the same
    // camera.
    const Vec3 pixel = camera->WorldToScreenPoint({1, 1, 0});
    // Began and Ended are each followed by a frame, so the press and the release arrive in
    // separate frames.
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Began, pixel.xy());
    Frames(1);
    EXPECT_FALSE(b->activated);
    EXPECT_TRUE(b->dragging);
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Ended, pixel.xy());
    Frames(1);
    EXPECT_FALSE(b->dragging);
    EXPECT_FALSE(b->disconectionInProcess);
}

// ---- circling -----------------------------------------------------------------------------------

TEST_F(FlyingBalloonTest, WithinTheBandItOnlyOrbitsTwentyDegreesASecond) {
    const Vec3 centre{1, -1, 0};
    // The outer two values lie 0.01 inside the band's edges at 1.35 and 1.65. Starting on the
    // positive x axis makes the angle begin at 0, so one second must give 20.
    for (const float distance : {1.36f, 1.5f, 1.64f}) {
        BaloonFlyingScript* b = CirclingBalloon(centre + Vec3(distance, 0, 0), centre);
        b->transform().SetRotation(12);
        Frames(60);
        const Vec3 p = b->transform().position();
        EXPECT_NEAR(Vec3::Distance(p, centre), distance, 1e-3f) << distance;
        EXPECT_NEAR(AngleAround(centre, p), 20, 0.01f) << distance;
        EXPECT_NEAR(b->transform().rotation(), 12, 1e-4f) << "it keeps its orientation";
        world.Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(FlyingBalloonTest, OutsideTheBandItMovesStraightAtOneUnitASecond) {
    const Vec3 centre{0, 2, 0};
    struct Case {
        float distance;
        int frames;    // all of them short of the band (1.35 to 1.65)
        float change;  // of the distance
    } cases[] = {
        {0.5f, 30, 0.5f},  // away from the centre
        {1.3f, 2, 2 / 60.0f},
        {1.75f, 5, -5 / 60.0f},
        {3, 30, -0.5f},  // towards it
    };
    // The frame counts stop just short of the band: 1.3 + 2/60 is about 1.333 and 1.75 - 5/60
    // about 1.667, and one more frame would reach the edge. Starting straight below the centre
    // makes any orbiting show up as a change in x.
    for (const Case& c : cases) {
        BaloonFlyingScript* b = CirclingBalloon(centre + Vec3(0, -c.distance, 0), centre);
        Frames(c.frames);
        const Vec3 p = b->transform().position();
        EXPECT_NEAR(p.x, 0, 1e-5f) << c.distance << ": no orbit on the way";
        EXPECT_NEAR(Vec3::Distance(p, centre) - c.distance, c.change, 1e-4f) << c.distance;
        world.Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(FlyingBalloonTest, FromOutsideTheBandItStopsAtItsEdgeAndOrbits) {
    const Vec3 centre{0, 0, 0};
    for (const float distance : {3.0f, 0.4f}) {
        BaloonFlyingScript* b = CirclingBalloon({0, -distance, 0}, centre);
        // From 3 the outer edge is 1.35 units away, about 81 frames; from 0.4 the inner edge is
        // 0.95 away, about 57. The rest of the four seconds is orbiting. A step is 1/60 unit, so
        // the balloon may stop up to that far past the edge.
        Frames(240);
        const Vec3 p = b->transform().position();
        EXPECT_NEAR(p.Length(), distance > 1.5f ? 1.65f : 1.35f, 1 / 60.0f) << distance;
        EXPECT_GT(p.x, 0.1f) << distance << ": it has begun to orbit";
        world.Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(FlyingBalloonTest, ABalloonStartingDetachedDropsBelowItsCentreThenOrbits) {
    BaloonFlyingScript* b = Balloon({0, 0, 0}, false);
    Frames(1);
    EXPECT_EQ(b->zeroPoint, Vec3(0, 0.1f, 0));
    // With the first frame this makes 71 steps, putting the balloon 0.1 + 71/60 or about 1.283
    // from its centre, still short of 1.35. The next 20 frames take it into the band.
    Frames(70);  // straight down, 1 unit per second
    EXPECT_NEAR(b->transform().position().x, 0, 1e-5f);
    EXPECT_NEAR(b->transform().position().y, -71 / 60.0f, 1e-3f);
    Frames(20);
    EXPECT_NEAR(Vec3::Distance(b->transform().position(), b->zeroPoint), 1.35f, 0.02f);
    Frames(60);
    EXPECT_GT(b->transform().position().x, 0.2f) << "orbiting counter-clockwise from below";
}

TEST_F(FlyingBalloonTest, ResetZeroPointMovesEveryCentreJustAboveItsBalloon) {
    BaloonFlyingScript* a = CirclingBalloon({2, 3, 0}, {9, 9, 0});
    BaloonFlyingScript* c = CirclingBalloon({-4, 1, 0}, {0, 0, 0});
    BaloonFlyingScript* attached = Balloon({1, -5, 0}, true);
    // Gives the attached balloon its first frame, which also moves the two circling ones. The
    // positions are therefore read after it.
    Frames(1);
    // The z of 7 shows that the whole centre is replaced, not just x and y.
    attached->zeroPoint = {7, 7, 7};
    const Vec3 pa = a->transform().position(), pc = c->transform().position(),
               pt = attached->transform().position();
    // The handlers run inside Post, so the new centres can be checked without a frame in between.
    Bus().Post(nullptr, "ResetZeroPoint");
    EXPECT_EQ(a->zeroPoint, pa + Vec3(0, 0.1f, 0));
    EXPECT_EQ(c->zeroPoint, pc + Vec3(0, 0.1f, 0));
    EXPECT_EQ(attached->zeroPoint, pt + Vec3(0, 0.1f, 0));
    // The attached balloon listens too, which makes three receivers.
    EXPECT_EQ(Posts("ResetZeroPoint").at(0)["delivered"], 3);
}
