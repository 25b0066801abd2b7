// Turns the window's events into the input module's feed calls and the window's own actions:
//  - mouse buttons and motion -> the mouse pointer (the events SDL makes up from touches are
//    dropped: the fingers are fed themselves);
//  - fingers -> pointers 0, 1, ... (the smallest id not held by another finger);
//  - keys -> key names (F11 also toggles full screen); held-key repeats are dropped;
//  - closing the window -> the close callback (the game's own quit path);
//  - a size change -> the resize callback with the new drawable size;
//  - hiding, minimising, showing, restoring, uncovering -> the visibility and expose callbacks.
// Window coordinates (points, origin top-left) become screen pixels with the origin bottom-left.
#pragma once

#include "engine/core/math.h"
#include "engine/platform/touch.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

union SDL_Event;

namespace engine {

class Window;

// Where the pump's results go: the input module (the runtime connects the two), or a test.
struct InputSink {
    std::function<void(int id, TouchPhase phase, Vec2 screenPx)> pointer;
    std::function<void(const std::string& name, bool down)> key;
};

// One window event, in the pump's own terms (made from SDL's events, or by tests).
struct WindowEvent {
    enum class Kind { Quit, Close, Resized, Hidden, Shown, Exposed, MouseDown, MouseUp, MouseMove, FingerDown, FingerMove, FingerUp, KeyDown, KeyUp };
    Kind kind = Kind::Quit;
    Vec2 position;            // mouse: window points; finger: 0..1 across and down the window
    int64_t finger = 0;       // the platform's finger id
    int button = 1;           // 1 is the primary mouse button
    bool fromTouch = false;   // a mouse event the platform made up from a finger
    std::string key;          // the platform's key name ("Left", "Escape", "F11", "M")
    bool repeat = false;      // a held key's repetition
};

class EventPump {
public:
    EventPump(Window* window, InputSink sink);

    std::function<void()> onClose;
    std::function<void(int width, int height)> onResize;
    std::function<void()> onToggleFullscreen;
    std::function<void(bool shown)> onVisibility;
    std::function<void()> onExposed;
    // Sleeps until an event arrives (and handles it) or the time is up; false when the time ran
    // out with nothing arriving (the queue was just read, so the next Pump() may be left out).
    bool WaitForEvents(double seconds);

    // Handles every waiting event.
    void Pump();
    void Handle(const SDL_Event& event);
    void Handle(const WindowEvent& event);

    // Without a window (tests), the sizes to convert with.
    void SetWindowSizes(Vec2 points, Vec2 pixels) {
        points_ = points;
        pixels_ = pixels;
    }

    // Points of the window -> screen pixels, origin bottom-left.
    static Vec2 ToScreen(Vec2 windowPoints, Vec2 pointSize, Vec2 drawableSize);

private:
    void HandleMouseButton(const WindowEvent& event, bool down);
    void HandleFinger(const WindowEvent& event, TouchPhase phase);
    void HandleKey(const WindowEvent& event, bool down);
    Vec2 PointSize() const;
    Vec2 DrawableSize() const;

    Window* window_;
    InputSink sink_;
    Vec2 points_{1, 1};
    Vec2 pixels_{1, 1};
    bool mouseDown_ = false;
    std::map<int64_t, int> fingers_;  // platform finger id -> pointer id
};

}  // namespace engine
