// Window events -> the input sink's feed calls, in screen pixels with the origin bottom-left.
#include "engine/platform/event_pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using Kind = WindowEvent::Kind;

namespace {

// Holds one call to the sink's pointer function. Coordinates are compared exactly, which works
// because the inputs used here scale to whole pixels.
struct Fed {
    int id;
    TouchPhase phase;
    Vec2 at;
    bool operator==(const Fed&) const = default;
};

// GoogleTest uses this to print the values when a comparison fails; the phase appears as its
// number.
std::ostream& operator<<(std::ostream& os, const Fed& f) {
    return os << "{" << f.id << ", " << static_cast<int>(f.phase) << ", (" << f.at.x << ", " << f.at.y << ")}";
}

class EventPumpTest : public ::testing::Test {
protected:
    // pump is declared ahead of the vectors, so Sink() runs before they are constructed. Its
    // lambdas only capture this and must not be called until the fixture is complete.
    EventPumpTest() : pump(nullptr, Sink()) {
        pump.SetWindowSizes({540, 960}, {1080, 1920});  // a high-DPI window: two pixels a point
        pump.onClose = [this] { ++closes; };
        pump.onResize = [this](int w, int h) { resized.push_back({static_cast<float>(w), static_cast<float>(h)}); };
        pump.onToggleFullscreen = [this] { ++toggles; };
    }
    InputSink Sink() {
        return {[this](int id, TouchPhase phase, Vec2 p) { pointers.push_back({id, phase, p}); },
                [this](const std::string& name, bool down) { keys.push_back(name + (down ? " down" : " up")); }};
    }
    static WindowEvent Mouse(Kind kind, float x, float y, int button = 1, bool fromTouch = false) {
        WindowEvent e;
        e.kind = kind;
        e.position = {x, y};
        e.button = button;
        e.fromTouch = fromTouch;
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, unlike mouse positions, which are
    // in window points.
    static WindowEvent Finger(Kind kind, int64_t finger, float x, float y) {
        WindowEvent e;
        e.kind = kind;
        e.finger = finger;
        e.position = {x, y};
        return e;
    }
    static WindowEvent Plain(Kind kind) {
        WindowEvent e;
        e.kind = kind;
        return e;
    }
    static WindowEvent Key(Kind kind, const std::string& name, bool repeat = false) {
        WindowEvent e;
        e.kind = kind;
        e.key = name;
        e.repeat = repeat;
        return e;
    }

    EventPump pump;
    std::vector<Fed> pointers;
    std::vector<std::string> keys;
    std::vector<Vec2> resized;
    int closes = 0;
    int toggles = 0;
};

TEST(EventPumpConversion, WindowPointsBecomeBottomLeftPixels) {
    struct Case {
        Vec2 point, points, pixels, expected;
    };
    // Points are scaled to pixels and y is then flipped: (100, 200) doubles to (200, 400), and
    // 1920 - 400 = 1520. A window size of zero cannot be divided by, so the scale is then 1 and y
    // becomes 100 - 10 = 90.
    for (const Case& c : {Case{{0, 0}, {540, 960}, {540, 960}, {0, 960}},
                          Case{{540, 960}, {540, 960}, {540, 960}, {540, 0}},
                          Case{{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},
                          Case{{10, 10}, {0, 0}, {100, 100}, {10, 90}}}) {  // no size yet: points as pixels
        EXPECT_EQ(EventPump::ToScreen(c.point, c.points, c.pixels), c.expected);
    }
}

TEST_F(EventPumpTest, MouseClickIsOnePointerDownAndUp) {
    // A move with no button held is still fed, as Moved under the same pointer id as the click
    // that follows.
    pump.Handle(Mouse(Kind::MouseMove, 10, 20, 0));
    pump.Handle(Mouse(Kind::MouseDown, 100, 200));
    pump.Handle(Mouse(Kind::MouseMove, 110, 200, 0));
    pump.Handle(Mouse(Kind::MouseUp, 120, 200));
    const std::vector<Fed> expected = {
        {kMousePointerId, TouchPhase::Moved, {20, 1880}},
        {kMousePointerId, TouchPhase::Began, {200, 1520}},
        {kMousePointerId, TouchPhase::Moved, {220, 1520}},
        {kMousePointerId, TouchPhase::Ended, {240, 1520}},
    };
    EXPECT_EQ(pointers, expected);
}

TEST_F(EventPumpTest, OtherButtonsDoublePressesAndTouchMadeMouseEventsAreIgnored) {
    pump.Handle(Mouse(Kind::MouseDown, 1, 1, 3));                       // right button
    pump.Handle(Mouse(Kind::MouseDown, 1, 1, 1, true));                 // made up from a finger
    pump.Handle(Mouse(Kind::MouseMove, 1, 1, 0, true));
    // None of the presses above counted, so there is nothing to release and no Ended may be fed.
    pump.Handle(Mouse(Kind::MouseUp, 1, 1));                            // release with no press
    EXPECT_TRUE(pointers.empty());
    pump.Handle(Mouse(Kind::MouseDown, 1, 1));
    // The pointer is already down, so a second Began is held back; the count stays at the one from
    // the first press.
    pump.Handle(Mouse(Kind::MouseDown, 2, 2));                          // no release between
    EXPECT_EQ(pointers.size(), 1u);
}

TEST_F(EventPumpTest, FingersTakeTheSmallestFreePointerId) {
    pump.Handle(Finger(Kind::FingerDown, 501, 0.5f, 0.5f));
    pump.Handle(Finger(Kind::FingerDown, 502, 0.25f, 0.0f));
    // Finger 502 keeps id 1 when 501 lifts. Ids are not renumbered during a touch, and only the
    // freed 0 is given out again.
    pump.Handle(Finger(Kind::FingerUp, 501, 0.5f, 0.5f));
    pump.Handle(Finger(Kind::FingerDown, 503, 1.0f, 1.0f));  // reuses id 0
    pump.Handle(Finger(Kind::FingerMove, 502, 0.25f, 0.5f));
    pump.Handle(Finger(Kind::FingerMove, 999, 0.1f, 0.1f));   // never went down: ignored
    // Fractions are multiplied by the pixel size and y is flipped: (0.25, 0) becomes x = 270 at
    // the top edge, y = 1920.
    const std::vector<Fed> expected = {
        {0, TouchPhase::Began, {540, 960}}, {1, TouchPhase::Began, {270, 1920}}, {0, TouchPhase::Ended, {540, 960}},
        {0, TouchPhase::Began, {1080, 0}},  {1, TouchPhase::Moved, {270, 960}},
    };
    EXPECT_EQ(pointers, expected);
}

TEST_F(EventPumpTest, KeysAreFedByNameWithoutRepeatsAndF11TogglesFullScreen) {
    pump.Handle(Key(Kind::KeyDown, "Left"));
    pump.Handle(Key(Kind::KeyDown, "Left", true));
    pump.Handle(Key(Kind::KeyUp, "Left"));
    pump.Handle(Key(Kind::KeyDown, "F11"));
    pump.Handle(Key(Kind::KeyUp, "F11"));
    // The repeated "Left" leaves no entry, while F11 is still fed like any other key besides
    // toggling.
    EXPECT_EQ(keys, (std::vector<std::string>{"Left down", "Left up", "F11 down", "F11 up"}));
    // F11 went down and up, so a count of one shows that only one of the two events toggles.
    EXPECT_EQ(toggles, 1);
}

TEST_F(EventPumpTest, ClosingAndResizingReachTheirCallbacks) {
    pump.Handle(Plain(Kind::Close));
    pump.Handle(Plain(Kind::Quit));
    // Close and Quit both arrive at onClose, once each.
    EXPECT_EQ(closes, 2);
    pump.SetWindowSizes({800, 600}, {1600, 1200});
    pump.Handle(Plain(Kind::Resized));
    ASSERT_EQ(resized.size(), 1u);
    // The callback gets the size in pixels, 1600 by 1200, and not the 800 by 600 window points.
    // The event built by Plain sets no size, so the values come from SetWindowSizes, which has to
    // be called first.
    EXPECT_EQ(resized[0], (Vec2{1600, 1200}));
}

}  // namespace
