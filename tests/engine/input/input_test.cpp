/*
 * Feeds pointer, key and sensor events to the static Input class and checks the picture it shows
 * frame by frame. Fed events are queued, and BeginFrame turns them into the state that the getters
 * read, so the tests go in a rhythm of feed, BeginFrame, check. Edges such as Began, Ended, key
 * down and key up last for one frame, which is why several tests call BeginFrame again with
 * nothing fed. The last test also shows that this picture belongs to the running World and is
 * swapped when worlds nest.
 */
#include "engine/input/input.h"

#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class InputTest : public ::testing::Test {};

// A finger without a touch gives -1 cast to a phase, so the null pointer from FindTouch is not
// followed. A lifted finger is still found during the frame that reports it as Ended.
TouchPhase PhaseOf(int finger) {
    const Touch* t = Input::FindTouch(finger);
    return t ? t->phase : static_cast<TouchPhase>(-1);
}

}  // namespace

TEST_F(InputTest, TouchPhasesAdvanceAcrossFrames) {
    Input::FeedPointer(0, TouchPhase::Began, {10, 20});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 20));

    Input::BeginFrame();  // nothing fed: the finger rests
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);

    // The finger was at (10, 20), so the two steps are (5, 0) and (3, 4). Their sum is the
    // expected (8, 4); keeping only the last step would give (3, 4).
    Input::FeedPointer(0, TouchPhase::Moved, {15, 20});
    Input::FeedPointer(0, TouchPhase::Moved, {18, 24});
    Input::BeginFrame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(8, 4));  // both moves of the frame add up

    // The delta belongs to one frame: without a new move it falls back to zero and does not repeat
    // (8, 4).
    Input::BeginFrame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));

    Input::FeedPointer(0, TouchPhase::Ended, {18, 24});
    Input::BeginFrame();
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    // The ended touch stays in the list for one frame so that its Ended phase can be read, and is
    // removed by this call.
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesIsSeenDownForOneFrame) {
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Began, {5, 5});
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Ended, {5, 5});
    // Both events are waiting here, but only the press is applied. If the release were taken in
    // too, code that polls once per frame would miss the click.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(PhaseOf(Input::kMousePointer), TouchPhase::Began);

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The up edge comes with the button already counted as not held, while the touch is still
    // listed as Ended.
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(PhaseOf(Input::kMousePointer), TouchPhase::Ended);

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ASecondPressInTheFrameOfTheReleaseWaitsForTheNextFrame) {
    Input::FeedPointer(0, TouchPhase::Began, {1, 1});
    Input::BeginFrame();
    Input::FeedPointer(0, TouchPhase::Ended, {1, 1});
    Input::FeedPointer(0, TouchPhase::Began, {50, 50});
    Input::FeedPointer(0, TouchPhase::Moved, {60, 50});
    Input::BeginFrame();
    // One finger passes through one press or release per frame, so the release uses up this frame
    // and the new press stays queued together with its move.
    EXPECT_EQ(PhaseOf(0), TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(1, 1));
    Input::BeginFrame();
    // The press and its move are applied in the same frame: the phase stays Began, but the
    // position is already (60, 50) and not (50, 50). Had the move overtaken the press, it would
    // have shifted the finger that was lifting.
    EXPECT_EQ(PhaseOf(0), TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(60, 50));  // its move kept its order behind it
}

TEST_F(InputTest, MouseAndFirstFingerStandInForEachOther) {
    // The mouse is also a touch.
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Began, {30, 40});
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMousePointer);
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Ended, {30, 40});
    Input::BeginFrame();
    // The call before this one shows the release and this one drops the touch, so finger 3 below
    // goes down with no other pointer present and becomes the first finger.
    Input::BeginFrame();

    // The first finger drives mouse button 0; a second finger does not take it over.
    Input::FeedPointer(3, TouchPhase::Began, {100, 200});
    Input::FeedPointer(4, TouchPhase::Began, {300, 400});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vec3(100, 200, 0));
    // Finger 4 is fed before and lifted before finger 3, so neither the latest event nor the
    // latest finger can be what steers the mouse position.
    Input::FeedPointer(4, TouchPhase::Moved, {310, 400});
    Input::FeedPointer(3, TouchPhase::Moved, {120, 200});
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), Vec3(120, 200, 0));
    Input::FeedPointer(4, TouchPhase::Ended, {310, 400});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::FeedPointer(3, TouchPhase::Ended, {120, 200});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MouseHoverMovesThePositionWithoutATouch) {
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Moved, {7, 8});
    // A mouse move with no button down updates only the position. A finger moving without a press,
    // as finger 8 does in the next test, creates no touch either.
    Input::BeginFrame();
    EXPECT_EQ(Input::mousePosition(), Vec3(7, 8, 0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, StrayEventsAndBadIndicesAreHarmless) {
    Input::FeedPointer(9, TouchPhase::Ended, {1, 1});  // never went down
    Input::FeedPointer(8, TouchPhase::Moved, {1, 1});
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // An index outside the list gives a placeholder touch with phase Canceled and finger id 0. An
    // id of 0 is therefore no proof of a finger; compare the index with touchCount first.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, KeysHaveEdgesForOneFrameAndIgnoreCaseAndAliases) {
    Input::FeedKey("Escape", true);
    Input::FeedKey("Escape", false);  // a press and release between frames
    // As with pointers, the release waits behind its press, so the key counts as held for this
    // whole frame.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("Esc"));
    EXPECT_TRUE(Input::anyKeyDown());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    EXPECT_TRUE(Input::GetKeyUp("ESCAPE"));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyUp("Escape"));

    Input::FeedKey("Keypad +", true);
    Input::FeedKey("Keypad +", true);  // key repeat
    // The repeated press neither waits for a later frame nor makes a second down edge, so the next
    // frame shows the key as held only.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey("KeypadPlus"));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKey("keypad+"));
    EXPECT_FALSE(Input::GetKeyDown("keypad+"));
}

TEST_F(InputTest, TiltFromArrowKeysAndFromTheSensor) {
    const float k = Input::kKeyTilt;
    // The tilt is a vector of length 1 that points to (0, 0, -1) at rest, so z is what the tilted
    // axes leave over: one axis uses k * k, two use 2 * k * k. With k = 0.5 that would make z1
    // about -0.866 and z2 about -0.707.
    const float z1 = -std::sqrt(1 - k * k);
    const float z2 = -std::sqrt(1 - 2 * k * k);
    struct Case {
        std::vector<const char*> held;
        Vec3 expected;
    } cases[] = {
        {{}, {0, 0, -1}},
        {{"Left"}, {-k, 0, z1}},
        {{"Right"}, {k, 0, z1}},
        {{"Up"}, {0, k, z1}},
        {{"Down"}, {0, -k, z1}},
        {{"Left", "Up"}, {-k, k, z2}},
        {{"Left", "Right"}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        // Held keys outlive a frame. Without the reset, "Left" from one row would still be down in
        // the "Right" row and the two would cancel out.
        Input::Reset();
        for (const char* key : c.held) Input::FeedKey(key, true);
        Input::BeginFrame();
        const Vec3 a = Input::acceleration();
        EXPECT_NEAR(a.x, c.expected.x, 1e-6f) << c.held.size();
        EXPECT_NEAR(a.y, c.expected.y, 1e-6f) << c.held.size();
        EXPECT_NEAR(a.z, c.expected.z, 1e-6f) << c.held.size();
    }

    Input::Reset();
    Input::SetAcceleration({0.2f, -0.3f, -0.9f});
    EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));  // takes effect with the frame
    Input::BeginFrame();
    EXPECT_EQ(Input::acceleration(), Vec3(0.2f, -0.3f, -0.9f));
    Input::FeedKey("Right", true);
    Input::BeginFrame();
    EXPECT_NEAR(Input::acceleration().x, k, 1e-6f);  // the held key wins while held
    // The sensor reading is kept while a key overrides it, so it returns on release without being
    // set again.
    Input::FeedKey("Right", false);
    Input::BeginFrame();
    EXPECT_EQ(Input::acceleration(), Vec3(0.2f, -0.3f, -0.9f));
}

TEST_F(InputTest, QuickSecondTapAtThePlaceCountsTwo) {
    Input::FeedPointer(0, TouchPhase::Began, {100, 100});
    Input::FeedPointer(0, TouchPhase::Ended, {100, 100});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    // Applies the release that was waiting behind the first press, so the second press starts a
    // new touch.
    Input::BeginFrame();
    // This is 10 px and 5 px away from the first tap, about 11 px in all, which still counts as
    // the same place.
    Input::FeedPointer(0, TouchPhase::Began, {110, 95});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
}

// Each world keeps its own picture: an inner world starts with nothing down, and the outer one's
// held finger, key and queued release are all there again when the inner world ends.
TEST_F(InputTest, AnInnerWorldHasItsOwnPictureAndGivesTheOuterOneItsInputBack) {
    Input::FeedKey("Space", true);  // fed with no world running: not the world's
    World outer;
    EXPECT_FALSE(Input::GetKey("Space"));
    Input::FeedPointer(3, TouchPhase::Began, {40, 50});
    Input::FeedKey("Left", true);
    Input::BeginFrame();
    Input::FeedPointer(3, TouchPhase::Ended, {42, 50});  // queued, not yet applied
    {
        World inner;
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_FALSE(Input::GetKey("Left"));
        Input::FeedPointer(Input::kMousePointer, TouchPhase::Began, {1, 1});
        Input::BeginFrame();
        EXPECT_EQ(Input::touchCount(), 1);  // not the outer world's queued release
        EXPECT_TRUE(Input::GetMouseButton(0));
    }
    // The finger is still down because its release is only queued; the next BeginFrame of the
    // outer world applies it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_TRUE(Input::GetKey("Left"));
    Input::BeginFrame();
    EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
    // The mouse press in the inner world was never released, yet it ends with that world and
    // leaves no touch here.
    EXPECT_EQ(Input::FindTouch(Input::kMousePointer), nullptr);
}
