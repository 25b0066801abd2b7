/*
 * Sends taps, swipes, key presses and tilts as text commands and checks what buttons, world
 * objects and Input see of them. A command only queues its input and answers at once; the effect
 * appears as frames are stepped, so tests check the answer right after Run and the effects after
 * Frame. Presses and releases of world objects go into one shared PressLog, whose order shows how
 * the queued input was played out.
 */
#include "../ui/ui_test_world.h"

#include "engine/automation/commands.h"
#include "engine/automation/input_commands.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

using namespace engine;
using ui_testing::Box;
using ui_testing::PressLog;

namespace {

class InputCommandsTest : public ui_testing::UiTestWorld {
protected:
    void SetUp() override {
        // The base fixture has to be ready first, since everything below adds to its world.
        UiTestWorld::SetUp();
        RegisterInputCommands();
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->orthographicSize = 8;
        world.System<InputSystem>();
    }
    Answer Run(const std::string& line) { return Commands::Run(line, CommandContext{}); }
    void Frame() { world.Frame(1.0f / 60); }
    // A balloon the pointer can hit: the collider, one unit in radius, gives it an area, and
    // PressLog notes each press and release under the object's name.
    GameObject* Balloon(const std::string& name, Vec2 at) {
        GameObject* go = world.CreateObject(name);
        go->transform().SetPosition(Vec3(at));
        go->AddComponent<CircleCollider2D>()->radius = 1;
        go->AddComponent<SpriteRenderer>();
        go->AddComponent<PressLog>();
        return go;
    }
    // The text sits on a child named after the button, so `Start` yields
    // `Canvas/Start/StartLabel`. The listener keeps the `clicks` pointer, so the counter must live
    // as long as the button can be clicked.
    Button* LabelledButton(const std::string& name, const std::string& label, Vec2 at, int* clicks) {
        GameObject* go = Element(name, nullptr, at, {300, 120});
        go->AddComponent<Box>();
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        GameObject* text = Element(name + "Label", go, {0, 0}, {300, 120});
        text->AddComponent<Text>()->text = label;
        return b;
    }
    std::vector<std::string>& Log() { return PressLog::Log(); }
};

}  // namespace

TEST_F(InputCommandsTest, TapPressesOnTheNextFrameAndReleasesOnTheOneAfter) {
    Balloon("Balloon", {0, 0});
    const Answer a = Run("tap-screen 270 480");
    ASSERT_TRUE(a.ok()) << a.error();
    // The answer already names the object under the point, before any frame has delivered the
    // press.
    EXPECT_EQ(a.fields()["reaches"], "Balloon");
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press"}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press", "Balloon.release"}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputCommandsTest, TapsQueueOneAfterAnother) {
    // With a radius of 1 the two cover x from -3.5 to -1.5 and from 1.5 to 3.5, so neither tap can
    // touch the other balloon.
    Balloon("Left", {-2.5f, 0});
    Balloon("Right", {2.5f, 0});
    ASSERT_TRUE(Run("tap-world -2.5 0").ok());
    ASSERT_TRUE(Run("tap-world 2.5 0").ok());
    // A tap takes two frames, one to press and one to release. Two taps need four, and the second
    // starts only after the first is released.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"Left.press", "Left.release", "Right.press", "Right.release"}));
}

TEST_F(InputCommandsTest, TapObjectFindsByPathOrByNameAndAimsAtWhatItIs) {
    int clicks = 0;
    LabelledButton("Start", "Play", {0, -600}, &clicks);
    Balloon("Balloon", {2, 3});
    struct Case {
        const char* command;
        const char* aimed;
    } cases[] = {
        {"tap-object Canvas/Start", "Canvas/Start"},
        {"tap-object Balloon", "Balloon"},
        {"tap-object Sky/Balloon", "Balloon"},  // no such path: the first object of that name
        {"tap-label Play", "Canvas/Start/StartLabel"},
    };
    for (const Case& c : cases) {
        const Answer a = Run(c.command);
        ASSERT_TRUE(a.ok()) << c.command << ": " << a.error();
        EXPECT_EQ(a.fields()["object"], c.aimed) << c.command;
        // Two frames finish this tap before the next command looks for its target.
        Frame();
        Frame();
    }
    // The label row aims at the text child, yet the click reaches the button above it.
    EXPECT_EQ(clicks, 2);  // the button and its label
    EXPECT_EQ(Log(), (std::vector<std::string>{"Balloon.press", "Balloon.release", "Balloon.press", "Balloon.release"}));
}

TEST_F(InputCommandsTest, MissingOrHiddenTargetsAnswerWithAnError) {
    int clicks = 0;
    Button* b = LabelledButton("Start", "Play", {0, 0}, &clicks);
    // A group with alpha 0 hides the label inside it, so `Play` fails just like `Stop`, which no
    // label carries.
    b->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    struct Case {
        const char* command;
        const char* mentions;
    } cases[] = {
        {"tap-object Nowhere", "no active object"},
        {"tap-label Play", "no visible label"},
        {"tap-label Stop", "no visible label"},
    };
    for (const Case& c : cases) {
        const Answer a = Run(c.command);
        EXPECT_FALSE(a.ok()) << c.command;
        EXPECT_NE(a.error().find(c.mentions), std::string::npos) << a.error();
    }
    for (const char* bad : {"tap-screen 1", "tap-screen a b", "swipe 1 2 3 4", "tilt 0 0", "key", "tap-label"}) {
        EXPECT_FALSE(Run(bad).ok()) << bad;
        // Check finds the same fault without running the line.
        EXPECT_FALSE(Commands::Check(*CommandLine::Parse(bad), CommandContext::Source::Script).ok()) << bad;
    }
}

TEST_F(InputCommandsTest, TapWorldNeedsACamera) {
    world.Destroy(world.Find("Main Camera"));
    Frame();
    // World coordinates need a camera to become a screen position, and the only one has been
    // destroyed.
    const Answer a = Run("tap-world 0 0");
    EXPECT_FALSE(a.ok());
    EXPECT_TRUE(Run("tap-screen 10 10").ok());  // pixels need no camera
}

TEST_F(InputCommandsTest, SwipeMovesEachFrameAndLiftsWhenItsTimeIsUp) {
    ASSERT_TRUE(Run("swipe 100 500 300 500 0.2").ok());
    // -1 means not seen yet; the assertions below rely on it before the times are used.
    double downAt = -1, upAt = -1;
    Vec2 downPos, upPos;
    std::vector<float> xs;
    // The swipe lasts 0.2 s, which is 12 frames, so 20 leave room for the press and the release.
    for (int i = 0; i < 20; ++i) {
        Frame();
        if (Input::GetMouseButtonDown(0)) downAt = Time::timeAsDouble(), downPos = Input::mousePosition().xy();
        if (Input::GetMouseButton(0)) xs.push_back(Input::mousePosition().x);
        if (Input::GetMouseButtonUp(0)) upAt = Time::timeAsDouble(), upPos = Input::mousePosition().xy();
    }
    ASSERT_GE(downAt, 0);
    ASSERT_GE(upAt, 0);
    EXPECT_NEAR(upAt - downAt, 0.2, 1e-6);
    EXPECT_EQ(downPos, Vec2(100, 500));
    EXPECT_EQ(upPos, Vec2(300, 500));
    // The speed a swipe detector measures: 200 px in 0.2 s.
    EXPECT_NEAR(Vec2::Distance(upPos, downPos) / (upAt - downAt), 1000, 1e-3);
    ASSERT_GE(xs.size(), 3u);
    // Strictly rising positions rule out a frame in which the finger is held but does not move.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i], xs[i - 1]);  // a step every frame
}

TEST_F(InputCommandsTest, KeyIsDownForOneFrameAndTiltSetsTheSensor) {
    ASSERT_TRUE(Run("key Escape").ok());
    Frame();
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    // On the frame that reports the key as up, it no longer counts as held.
    EXPECT_FALSE(Input::GetKey("Escape"));

    const Answer a = Run("tilt 0.25 -0.5 -0.8");
    ASSERT_TRUE(a.ok());
    Frame();
    EXPECT_EQ(Input::acceleration(), Vec3(0.25f, -0.5f, -0.8f));
}
