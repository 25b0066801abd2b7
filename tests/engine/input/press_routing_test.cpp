/*
 * Sends pointer events through a running world and checks which object receives the press, the
 * release and the click. Interface elements are tried before colliders seen through the main
 * camera, and the object that took the press keeps its pointer until it lifts. Objects under test
 * carry a PressLog, which adds "name.press" and "name.release" to one shared log, so a test
 * compares that list and clears it between steps. The fixture supplies the camera, the input
 * system and helpers that build objects and run frames.
 */
#include "../ui/ui_test_world.h"

#include "engine/input/input_system.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

using namespace engine;
using ui_testing::Box;
using ui_testing::PressLog;
using ui_testing::UiTestWorld;

namespace {

constexpr Vec2 kCentre{270, 480};  // world (0, 0) through the camera below

class PressRoutingTest : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        // The orthographic size is half the height of the view: 8 gives 16 units over 960 px,
        // hence 60 px each. The pixel positions in the tests depend on this value.
        cam->AddComponent<Camera>()->orthographicSize = 8;  // 60 px per world unit at 960 px
        // Tests below dereference the result of FindSystem without a check, so the system has to
        // exist from here on.
        world.System<InputSystem>();
    }

    // Makes a world object that can be pressed: a circle of radius 1, or 60 px on screen, with a
    // renderer whose layer and order decide which of two overlapping balloons is on top.
    GameObject* Balloon(const std::string& name, Vec2 at, int order = 0, const std::string& layer = "Default") {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(Vec3(at));
        go->AddComponent<CircleCollider2D>()->radius = 1;
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sortingOrder = order;
        sr->sortingLayerName = layer;
        go->AddComponent<PressLog>();
        return go;
    }

    // Makes a button that logs its presses and counts its clicks. The listener keeps the pointer
    // to the counter, so the counter must live as long as the button can be clicked.
    Button* ButtonAt(const std::string& name, GameObject* parent, int* clicks) {
        GameObject* go = Element(name, parent, {0, 0}, {200, 200});
        go->AddComponent<Box>();
        go->AddComponent<PressLog>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Frame() { world.Frame(1.0f / 60); }
    // Feeds a whole tap at once and runs two frames, because the release waits for the frame after
    // the press. With one frame the log would end at the press and no click would be counted.
    void Tap(Vec2 p, int pointer = Input::kMousePointer) {
        Input::FeedPointer(pointer, TouchPhase::Began, p);
        Input::FeedPointer(pointer, TouchPhase::Ended, p);
        Frame();
        Frame();
    }
    std::vector<std::string>& Log() { return PressLog::Log(); }
};

}  // namespace

TEST_F(PressRoutingTest, ControlAboveABalloonTakesThePressAndClicks) {
    Balloon("Balloon", {0, 0});
    int clicks = 0;
    ButtonAt("Start", nullptr, &clicks);
    Tap(kCentre);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Start.press", "Start.release"}));
    EXPECT_EQ(clicks, 1);

    // Beside the button the balloon is reached (world x 2 is 120 px right of the centre).
    Log().clear();
    // 2.5 units are 150 px, so this balloon covers x 420 plus or minus 60. The button, 200 units
    // or 100 px wide, ends at x 320, and the tap at 420 meets the balloon alone.
    Balloon("Right", {2.5f, 0});
    Tap({270 + 150, 480});
    EXPECT_EQ(Log(), (std::vector<std::string>{"Right.press", "Right.release"}));
}

// The two flags act separately: blocksRaycasts decides whether the press stops at the panel's
// button or falls through to the balloon, and interactable decides whether a caught press may
// click. A locked button therefore still logs press and release but counts no click.
TEST_F(PressRoutingTest, CanvasGroupFlagsDecideWhetherThePressStopsAtTheInterface) {
    struct Case {
        const char* what;
        bool interactable, blocksRaycasts;
        const char* reached;
        int clicks;
    } cases[] = {
        {"open panel", true, true, "Start", 1},
        {"locked panel still catches", false, true, "Start", 0},
        {"panel lets touches through", true, false, "Balloon", 0},
        {"locked and letting through", false, false, "Balloon", 0},
    };
    Balloon("Balloon", {0, 0});
    for (const Case& c : cases) {
        GameObject* panel = Element(std::string("Panel ") + c.what, nullptr, {0, 0}, {600, 600});
        auto* group = panel->AddComponent<CanvasGroup>();
        group->interactable = c.interactable;
        group->blocksRaycasts = c.blocksRaycasts;
        int clicks = 0;
        ButtonAt("Start", panel, &clicks);
        Log().clear();
        Tap(kCentre);
        const std::string reached = c.reached;
        EXPECT_EQ(Log(), (std::vector<std::string>{reached + ".press", reached + ".release"})) << c.what;
        EXPECT_EQ(clicks, c.clicks) << c.what;
        // Takes the panel out of play before the next row taps the same point. Its button also
        // holds a pointer to this row's counter, which goes out of scope here.
        panel->SetActive(false);
    }
}

TEST_F(PressRoutingTest, PlainPanelSwallowsThePressWithoutAControl) {
    Balloon("Balloon", {0, 0});
    GameObject* panel = Element("Backdrop", nullptr, {0, 0}, {600, 600});
    panel->AddComponent<Box>();
    panel->AddComponent<PressLog>();
    Tap(kCentre);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Backdrop.press", "Backdrop.release"}));
    Log().clear();
    // The panel stays active and in place; it just stops being a target, so the same tap now goes
    // through to the balloon.
    panel->GetComponent<Box>()->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press", "Balloon.release"}));
}

TEST_F(PressRoutingTest, OverlappingCollidersGiveThePressToTheOneDrawnOnTop) {
    struct Case {
        const char* what;
        int orderA;
        const char* layerA;
        int orderB;
        const char* layerB;
        const char* winner;
    } cases[] = {
        {"higher order", 5, "Default", 1, "Default", "A"},
        {"higher layer beats order", 50, "Background", 0, "Default", "B"},
        {"foreground on top", 0, "Foreground", 9, "Default", "A"},
        {"a tie goes to the later made", 3, "Default", 3, "Default", "B"},
    };
    for (const Case& c : cases) {
        GameObject* a = Balloon("A", {0, 0}, c.orderA, c.layerA);
        // B is centred 30 px to the right of A, so both circles contain the tapped point and only
        // the drawing order can settle the winner. B is made second, which is what the tie row
        // relies on.
        GameObject* b = Balloon("B", {0.5f, 0}, c.orderB, c.layerB);
        Log().clear();
        Tap(kCentre);
        const std::string w = c.winner;
        EXPECT_EQ(Log(), (std::vector<std::string>{w + ".press", w + ".release"})) << c.what;
        world.Destroy(a);
        world.Destroy(b);
        // Destroyed objects stay until the end of a frame. Without this one the old pair would
        // still compete for the next row's tap.
        Frame();
    }
}

TEST_F(PressRoutingTest, ColliderWithoutRendererLiesUnderDrawnOnes) {
    Balloon("Balloon", {0, 0});
    GameObject* area = world.CreateObject("Area");  // made later, but draws nothing
    area->AddComponent<CircleCollider2D>()->radius = 3;
    area->AddComponent<PressLog>();
    Tap(kCentre);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press", "Balloon.release"}));
    Log().clear();
    // 150 px are 2.5 units from the centre: beyond the balloon's radius of 1 and within the area's
    // radius of 3.
    Tap({270 + 150, 480});  // outside the balloon, inside the area
    EXPECT_EQ(Log(), (std::vector<std::string>{"Area.press", "Area.release"}));
}

TEST_F(PressRoutingTest, ReleaseGoesToThePressedObjectWhereverThePointerLifts) {
    Balloon("Balloon", {0, 0});
    Input::FeedPointer(0, TouchPhase::Began, kCentre);
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press"}));
    // This point is far outside the 60 px circle. The target was fixed when the finger went down,
    // so moving away neither releases the balloon nor presses anything else.
    Input::FeedPointer(0, TouchPhase::Moved, {20, 20});
    Frame();
    Input::FeedPointer(0, TouchPhase::Ended, {20, 20});
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press", "Balloon.release"}));
}

TEST_F(PressRoutingTest, ObjectRemovedWhilePressedHearsNoRelease) {
    GameObject* balloon = Balloon("Balloon", {0, 0});
    Input::FeedPointer(0, TouchPhase::Began, kCentre);
    Frame();
    world.Destroy(balloon);
    Frame();  // removed at the end of this frame
    // The balloon is gone by now, so the release has nobody to go to and the log must still end at
    // the press.
    Input::FeedPointer(0, TouchPhase::Ended, kCentre);
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press"}));
}

TEST_F(PressRoutingTest, ClickNeedsTheReleaseOverTheSameControl) {
    int clicks = 0;
    ButtonAt("Start", nullptr, &clicks);
    Input::FeedPointer(0, TouchPhase::Began, kCentre);
    Frame();
    EXPECT_TRUE(world.Find("Start")->GetComponent<Button>()->isPressed());
    Input::FeedPointer(0, TouchPhase::Moved, {20, 20});
    Frame();
    Input::FeedPointer(0, TouchPhase::Ended, {20, 20});
    Frame();
    EXPECT_EQ(clicks, 0);
    // A release elsewhere gives no click but must still clear the pressed state, or the button
    // would stay down.
    EXPECT_FALSE(world.Find("Start")->GetComponent<Button>()->isPressed());

    // Slipping off and back on before lifting still clicks; a cancelled touch never does.
    Input::FeedPointer(0, TouchPhase::Began, kCentre);
    Frame();
    Input::FeedPointer(0, TouchPhase::Moved, {20, 20});
    Frame();
    // The release carries its own position, and that is what counts: no move back onto the button
    // is needed first.
    Input::FeedPointer(0, TouchPhase::Ended, kCentre);
    Frame();
    EXPECT_EQ(clicks, 1);
    Input::FeedPointer(0, TouchPhase::Began, kCentre);
    Frame();
    // The pointer is over the button here, so it is the Canceled phase and not the place that
    // prevents the click.
    Input::FeedPointer(0, TouchPhase::Canceled, kCentre);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(PressRoutingTest, TwoFingersPressTwoThingsAtOnce) {
    Balloon("Left", {-2.5f, 0});
    Balloon("Right", {2.5f, 0});
    Input::FeedPointer(0, TouchPhase::Began, {270 - 150, 480});
    Input::FeedPointer(1, TouchPhase::Began, {270 + 150, 480});
    Frame();
    auto& input = *world.FindSystem<InputSystem>();
    EXPECT_EQ(input.PressedObject(0), world.Find("Left"));
    EXPECT_EQ(input.PressedObject(1), world.Find("Right"));
    // Finger 0 stays down, so the log gains a release for "Right" and none for "Left": each finger
    // keeps its own target.
    Input::FeedPointer(1, TouchPhase::Ended, {270 + 150, 480});
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Left.press", "Right.press", "Right.release"}));
}

TEST_F(PressRoutingTest, InputResetMidPressStillReleases) {
    Balloon("Balloon", {0, 0});
    Input::FeedPointer(0, TouchPhase::Began, kCentre);
    Frame();
    // The reset drops the touch without an Ended event. The next frame has to notice that the
    // finger is missing and release the balloon, which would otherwise stay pressed.
    Input::Reset();
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press", "Balloon.release"}));
}

TEST_F(PressRoutingTest, SliderFollowsTheFingerThatPressedIt) {
    // A 400-unit track at the centre: 200 px from x 170 to 370.
    GameObject* go = Element("Difficulty", nullptr, {0, 0}, {400, 60});
    go->AddComponent<Box>();
    auto* slider = go->AddComponent<Slider>();
    slider->minValue = 1;
    slider->maxValue = 3;
    slider->wholeNumbers = true;
    slider->SetValueWithoutNotify(1);
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // The value follows the place on the track: x 175 is 5 of 200 px, giving 1.05, which rounds to
    // the present 1 and notifies nobody. x 270 is halfway and gives 2; x 500 lies past the end and
    // is held at 3. So two changes are heard from three positions.
    Input::FeedPointer(0, TouchPhase::Began, {175, 480});
    Frame();
    Input::FeedPointer(0, TouchPhase::Moved, {270, 480});
    Frame();
    Input::FeedPointer(0, TouchPhase::Moved, {500, 900});  // off the slider: still its drag
    Frame();
    Input::FeedPointer(0, TouchPhase::Ended, {500, 900});
    Frame();
    EXPECT_EQ(heard, (std::vector<float>{2, 3}));
    // Followed by mistake, this position at the track's left end would set the value back to 1.
    Input::FeedPointer(0, TouchPhase::Moved, {170, 480});  // no longer pressed: nothing moves
    Frame();
    EXPECT_EQ(slider->value(), 3);
}

// A quick click arrives whole between two frames: its release waits for the frame after the
// press, so that frame is due at once, however quiet the window; while anything is held, every
// frame counts (a hold may be timed); once all is up, input waits for nobody.
TEST_F(PressRoutingTest, AReleaseWaitingBehindItsPressIsDueAtOnceAndAHoldKeepsEveryFrame) {
    // Three answers are told apart below: kNeverDue when input waits for nothing, 0.0 when queued
    // events want a frame at once, and nullopt while something is held or has just come up.
    const InputSystem& input = *world.FindSystem<InputSystem>();
    Frame();
    EXPECT_EQ(input.SecondsUntilDue(), kNeverDue) << "nothing fed";
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Began, kCentre);
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Ended, kCentre);
    EXPECT_EQ(input.SecondsUntilDue(), 0.0) << "fed, not yet taken in";
    Frame();  // the press
    EXPECT_EQ(input.SecondsUntilDue(), 0.0) << "the release waits for this frame";
    Frame();  // the release
    EXPECT_EQ(input.SecondsUntilDue(), std::nullopt) << "the pointer has just come up";
    Frame();
    EXPECT_EQ(input.SecondsUntilDue(), kNeverDue);
    Input::FeedKey("Left", true);
    Frame();
    EXPECT_EQ(input.SecondsUntilDue(), std::nullopt) << "a key held";
    Input::FeedKey("Left", false);
    Frame();
    // The first frame applies the key's release and still has its up edge to show; after this
    // second one input is quiet again.
    Frame();
    EXPECT_EQ(input.SecondsUntilDue(), kNeverDue);
}
