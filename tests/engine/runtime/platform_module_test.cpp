// The window's events reach the input module through the sink the runtime gives the pump.
#include "engine/input/input.h"
#include "engine/platform/event_pump.h"
#include "engine/runtime/platform_module.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(PlatformModuleTest, ThePumpsFingersAndKeysReachTheInputModule) {
    EventPump pump(nullptr, FeedToInput());
    pump.SetWindowSizes({100, 100}, {100, 100});
    WindowEvent down;
    down.kind = WindowEvent::Kind::FingerDown;
    down.position = {0.25f, 0.75f};
    pump.Handle(down);
    WindowEvent key;
    key.kind = WindowEvent::Kind::KeyDown;
    key.key = "Space";
    pump.Handle(key);
    // Both events are fed before the frame begins, so the touch reads as Began and the key as down
    // in it.
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // The pump takes fractions of the window with y from the top, while touches count y upwards:
    // 0.25 * 100 = 25 and (1 - 0.75) * 100 = 25.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{25, 25}));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetKeyDown("space"));
}

}  // namespace
