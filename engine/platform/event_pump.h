// Turns the window's events into the input module's feed calls and the window's own actions:
//  - mouse buttons and motion -> the mouse pointer (events SDL makes up from touches are dropped:
//    the fingers are fed themselves);
//  - fingers -> pointers 0, 1, ... in the order they went down;
//  - keys -> key names (F11 also toggles full screen);
//  - closing the window -> the close callback (the game's own quit path);
//  - a size change -> the resize callback with the new drawable size.
// Window coordinates (top-left, points) become screen pixels with the origin bottom-left.
#pragma once

#include "engine/core/math.h"
#include "engine/input/touch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

union SDL_Event;

namespace engine {

class Window;

// Where the pump's results go; by default the input module.
struct InputSink {
    std::function<void(int id, TouchPhase phase, Vec2 screenPx)> pointer;
    std::function<void(const std::string& name, bool down)> key;
    static InputSink ToInput();
};

class EventPump {
public:
    explicit EventPump(Window* window, InputSink sink = InputSink::ToInput());

    std::function<void()> onClose;
    std::function<void(int width, int height)> onResize;

    // Handles every waiting event.
    void Pump();
    // One event (also for tests, with made-up events).
    void Handle(const SDL_Event& event);

    // Points of the window -> screen pixels, origin bottom-left; the window's sizes are given
    // so that tests need no window.
    static Vec2 ToScreen(float xPoints, float yPoints, Vec2 pointSize, Vec2 drawableSize);
    // SDL's key names -> the names the input module knows ("Left", "Escape", "F11", "Keypad +").
    static std::string KeyName(int32_t sdlKeycode);

private:
    void HandleMouseButton(const SDL_Event& event, bool down);
    void HandleFinger(const SDL_Event& event, TouchPhase phase);
    void HandleKey(const SDL_Event& event, bool down);
    void HandleWindow(const SDL_Event& event);
    Vec2 PointSize() const;
    Vec2 DrawableSize() const;

    Window* window_;
    InputSink sink_;
    bool mouseDown_ = false;
    std::unordered_map<int64_t, int> fingers_;  // SDL finger id -> pointer id
};

}  // namespace engine
