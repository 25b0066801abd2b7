// The two touch bases: which hooks each touch (or mouse state) reaches, on the object's own
// interface picture and anywhere, and the lines written for hooks left as they are.
#include "input_kit_world.h"

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/input/touch_logic_v2.h"
#include "game/input/touch_logic_v2_mouse.h"

#include <functional>

using input_testing::InputKitTest;

namespace {

using Hooks = std::vector<std::string>;

// Records which hooks the two touch bases call, in call order. The hook classes append names to
// the one list behind HookCalls; a test feeds a pointer, and the fixture's Frame clears the list,
// runs one world frame and returns what was added. Tests on the bare bases override nothing, so
// they read the info lines caught by trace instead.
Hooks& HookCalls() {
    static Hooks calls;
    return calls;
}

// Has no Update of its own: the base looks at the touches by itself each frame, so feeding input
// and running a frame is enough to reach these hooks.
class TouchHooks final : public game::TouchLogicV2 {
    ENGINE_COMPONENT(TouchHooks)
public:
    void OnNoTouches() override { HookCalls().push_back("NoTouches"); }
    void OnTouchBegan() override { HookCalls().push_back("Began" + Index()); }
    void OnTouchEnded() override { HookCalls().push_back("Ended" + Index()); }
    void OnTouchMoved() override { HookCalls().push_back("Moved" + Index()); }
    void OnTouchBeganAnywhere() override { HookCalls().push_back("BeganAnywhere" + Index()); }
    void OnTouchEndedAnywhere() override { HookCalls().push_back("EndedAnywhere" + Index()); }
    void OnTouchMovedAnywhere() override { HookCalls().push_back("MovedAnywhere" + Index()); }
    void OnTouchStayedAnywhere() override { HookCalls().push_back("StayedAnywhere" + Index()); }

private:
    // Read at the moment of the call, while currTouch still names the touch being handled. That is
    // how one frame can give StayedAnywhere0 and then Began1.
    static std::string Index() { return std::to_string(currTouch); }
};

// Checks the mouse from its own frame step, as a component built on the mouse base does.
class MouseHooks final : public game::TouchLogicV2_mouse {
    ENGINE_COMPONENT(MouseHooks)
public:
    void Update() override { CheckTouches(); }
    void OnTouchBegan() override { HookCalls().push_back("Began"); }
    void OnTouchEnded() override { HookCalls().push_back("Ended"); }
    void OnTouchMoved() override { HookCalls().push_back("Moved"); }
    void OnTouchBeganAnywhere() override { HookCalls().push_back("BeganAnywhere"); }
    void OnTouchEndedAnywhere() override { HookCalls().push_back("EndedAnywhere"); }
    void OnTouchMovedAnywhere() override { HookCalls().push_back("MovedAnywhere"); }
};

// The picture: 100 x 100 pixels in the middle of the screen (220..320 across, 430..530 up).
constexpr engine::Vec2 kInside{270, 480};
constexpr engine::Vec2 kInsideToo{300, 500};
constexpr engine::Vec2 kOutside{100, 100};

class TouchLogicTest : public InputKitTest {
protected:
    TouchLogicTest() {
        world.System<engine::UiSystem>();
        canvas = world.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        // The list is static and outlives the fixture, so names left by an earlier test have to
        // go.
        HookCalls().clear();
    }
    // An interface picture carrying the component T.
    template <class T>
    T* Picture(const std::string& name) {
        engine::GameObject* go = world.CreateObject(name, &canvas->transform());
        // Only the size is set. The picture stays in the middle at (270, 480), which gives the
        // 220..320 by 430..530 area the points above count on; moving or resizing it changes which
        // of them are inside.
        engine::RequireRectTransform(*go).sizeDelta = {100, 100};
        go->AddComponent<engine::Image>();
        return go->AddComponent<T>();
    }
    // The hooks one frame reached.
    Hooks Frame() {
        // Cleared first so that start-up frames and earlier steps don't leak in. The result is
        // returned by value, so the next clearing leaves it alone.
        HookCalls().clear();
        Frames(1);
        return HookCalls();
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(TouchLogicTest, EachPhaseReachesItsHooksOnThePictureAndAnywhere) {
    auto* hooks = Picture<TouchHooks>("Pad");
    Frames(1);
    EXPECT_EQ(Frame(), (Hooks{"NoTouches"}));

    // The steps form one story and can't be reordered: each starts from the fingers the previous
    // one left down. The feeds are functions so that they run when the loop reaches them, not when
    // the table is built. An empty feed still runs a frame, in which a resting finger counts as
    // stayed.
    const struct {
        const char* step;
        std::function<void()> feed;
        Hooks expected;
    } steps[] = {
        {"down on the picture", [&] { Down(0, kInside); }, {"Began0", "BeganAnywhere0"}},
        {"held still", [] {}, {"StayedAnywhere0"}},
        {"moved on the picture", [&] { Move(0, kInsideToo); }, {"Moved0", "MovedAnywhere0"}},
        {"moved off it", [&] { Move(0, kOutside); }, {"MovedAnywhere0"}},
        {"lifted off it", [&] { Up(0, kOutside); }, {"EndedAnywhere0"}},
        {"none", [] {}, {"NoTouches"}},
        {"down off it", [&] { Down(0, kOutside); }, {"BeganAnywhere0"}},
        {"a second finger down on it", [&] { Down(1, kInside); }, {"StayedAnywhere0", "Began1", "BeganAnywhere1"}},
        {"both lift", [&] { Up(0, kOutside); Up(1, kInside); }, {"EndedAnywhere0", "Ended1", "EndedAnywhere1"}},
    };
    for (const auto& s : steps) {
        s.feed();
        EXPECT_EQ(Frame(), s.expected) << s.step;
    }
    EXPECT_EQ(hooks->touch2Watch, 1) << "the finger that last began on the picture";
    // currTouch is static and keeps its value after the frame. The last step handled touch 0 and
    // then touch 1, so 1 remains.
    EXPECT_EQ(game::TouchLogicV2::currTouch, 1);
}

TEST_F(TouchLogicTest, TheLinesOfAFrameAndOfAnUnusedBeganHook) {
    Picture<game::TouchLogicV2>("Plain");
    Frames(1);
    Down(0, kInside);
    // Cleared between the feed and the frame, so the exact list below holds the lines of this
    // frame alone.
    trace.Clear();
    Frames(1);
    // The base writes a hook's name before calling it, and its own OnTouchBegan adds the "not
    // using" line. The order is part of the check.
    EXPECT_EQ(trace.Logs("info"), (Hooks{"Input.touches.Length: 1", "guiTexture: inside", "OnTouchBegan()",
                                         "Plain is not using OnTouchBegan", "OnTouchBeganAnywhere()"}));
    Up(0, kInside);
    trace.Clear();
    Frames(1);
    // A lifted finger still counts as a touch in the frame of its lift, hence the length of 1. The
    // unused OnTouchEnded adds no line of its own.
    EXPECT_EQ(trace.Logs("info"),
              (Hooks{"Input.touches.Length: 1", "guiTexture: inside", "OnTouchEnded()", "OnTouchEndedAnywhere()"}));
}

TEST_F(TouchLogicTest, TheMouseBaseFollowsTheButtonOnThePictureAndAnywhere) {
    auto* hooks = Picture<MouseHooks>("Pad");
    hooks->touch2Watch = 64;
    Frames(1);
    const int mouse = engine::Input::kMousePointer;
    // The rows depend on their order, because the button state carries over: hovering reaches
    // nothing since the row before released the button. Unlike TouchLogicV2, which calls both
    // kinds for a touch on the picture, this base calls only the picture's hooks when on it and
    // only the Anywhere hooks when off it.
    const struct {
        const char* step;
        engine::TouchPhase phase;
        engine::Vec2 at;
        Hooks expected;
    } cases[] = {
        {"pressed on the picture", engine::TouchPhase::Began, kInside, {"Began", "Moved"}},
        {"held on it", engine::TouchPhase::Stationary, kInside, {"Began"}},
        {"released on it", engine::TouchPhase::Ended, kInside, {"Ended"}},
        {"pressed off it", engine::TouchPhase::Began, kOutside, {"BeganAnywhere", "MovedAnywhere"}},
        {"held off it", engine::TouchPhase::Stationary, kOutside, {"MovedAnywhere"}},
        {"released off it", engine::TouchPhase::Ended, kOutside, {"EndedAnywhere"}},
        {"hovering on it", engine::TouchPhase::Moved, kInside, {}},
    };
    for (const auto& c : cases) {
        engine::Input::FeedPointer(mouse, c.phase, c.at);
        EXPECT_EQ(Frame(), c.expected) << c.step;
    }
    EXPECT_EQ(hooks->touch2Watch, game::TouchLogicV2_mouse::currTouch);
}

TEST_F(TouchLogicTest, TheMouseBaseWritesItsLinesAndNeedsACallToDoAnything) {
    auto* plain = Picture<game::TouchLogicV2_mouse>("Plain");
    Frames(1);
    engine::Input::FeedPointer(engine::Input::kMousePointer, engine::TouchPhase::Began, kOutside);
    trace.Clear();
    Frames(1);
    EXPECT_TRUE(trace.Logs("info").empty()) << "nothing runs it by itself";
    plain->CheckTouches();
    // Lines are compared whole, spelling included, so a reworded message in the base needs the
    // same change here.
    EXPECT_EQ(trace.Logs("info"), (Hooks{"Plain is not using owerrided OnTouchMovedAnywhere"}));
    // The button is still down from the press above, so moving onto the picture counts as holding
    // it there, which reaches OnTouchBegan as in the "held on it" row.
    engine::Input::FeedPointer(engine::Input::kMousePointer, engine::TouchPhase::Moved, kInside);
    Frames(1);
    // The frame has to run first to take in the move; clearing afterwards leaves only the lines of
    // the direct call.
    trace.Clear();
    plain->CheckTouches();
    EXPECT_EQ(trace.Logs("info"), (Hooks{"in mousePosition", "Plain is not using OnTouchBegan"}));
}

}  // namespace
