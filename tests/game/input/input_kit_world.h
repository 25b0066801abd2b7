// A world for the touch kit tests: a 540 x 960 screen, a main camera of size 8 at the origin
// (so 60 pixels make one world unit and the screen's centre is the world's origin), the input
// system, the game state, and fingers fed one frame at a time.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/core/game_state.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace input_testing {

class InputKitTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr float kPixelsPerUnit = 60;  // 960 pixels over 16 world units

    InputKitTest();

    void Frames(int n);
    // A finger goes down, moves or lifts at a screen pixel; the next frame sees it.
    void Down(int finger, engine::Vec2 at) { engine::Input::FeedPointer(finger, engine::TouchPhase::Began, at); }
    void Move(int finger, engine::Vec2 to) { engine::Input::FeedPointer(finger, engine::TouchPhase::Moved, to); }
    void Up(int finger, engine::Vec2 at) { engine::Input::FeedPointer(finger, engine::TouchPhase::Ended, at); }
    // A one-finger swipe: down, held for `seconds` (whole frames), lifted at `to`, and the lift's frame run.
    void Swipe(engine::Vec2 from, engine::Vec2 to, float seconds);
    // The screen pixel over a world point.
    static engine::Vec2 ScreenOf(engine::Vec2 world);
    // Posts of `name` in the trace.
    std::vector<nlohmann::json> Posts(const std::string& name) const;
    // Writes a file into the assets folder of the test.
    void Asset(const std::string& path, const std::string& text) { assets.Write(path, text); }

    testing_support::TempFolder assets;
    testing_support::TraceCapture trace;
    engine::World world;
    engine::Camera* camera = nullptr;
    game::GameState* state = nullptr;

private:
};

}  // namespace input_testing
