#include "engine/platform/event_pump.h"

#include "engine/input/input.h"
#include "engine/platform/window.h"

#include <SDL.h>

namespace engine {

InputSink InputSink::ToInput() {
    return {[](int id, TouchPhase phase, Vec2 p) { Input::FeedPointer(id, phase, p); },
            [](const std::string& name, bool down) { Input::FeedKey(name, down); }};
}

EventPump::EventPump(Window* window, InputSink sink) : window_(window), sink_(std::move(sink)) {}

Vec2 EventPump::ToScreen(float x, float y, Vec2 points, Vec2 pixels) {
    const float sx = points.x > 0 ? pixels.x / points.x : 1, sy = points.y > 0 ? pixels.y / points.y : 1;
    return {x * sx, pixels.y - y * sy};
}

std::string EventPump::KeyName(int32_t sdlKeycode) { return SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode)); }

Vec2 EventPump::PointSize() const { return window_ ? window_->pointSize() : Vec2{1, 1}; }
Vec2 EventPump::DrawableSize() const { return window_ ? window_->drawableSize() : Vec2{1, 1}; }

void EventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

void EventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            if (onClose) onClose();
            break;
        case SDL_WINDOWEVENT: HandleWindow(event); break;
        case SDL_MOUSEBUTTONDOWN: HandleMouseButton(event, true); break;
        case SDL_MOUSEBUTTONUP: HandleMouseButton(event, false); break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !sink_.pointer) break;
            sink_.pointer(Input::kMousePointer, TouchPhase::Moved,
                          ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), PointSize(),
                                   DrawableSize()));
            break;
        case SDL_FINGERDOWN: HandleFinger(event, TouchPhase::Began); break;
        case SDL_FINGERMOTION: HandleFinger(event, TouchPhase::Moved); break;
        case SDL_FINGERUP: HandleFinger(event, TouchPhase::Ended); break;
        case SDL_KEYDOWN: HandleKey(event, true); break;
        case SDL_KEYUP: HandleKey(event, false); break;
        default: break;
    }
}

void EventPump::HandleWindow(const SDL_Event& event) {
    if (window_ && event.window.windowID != window_->id()) return;
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (onClose) onClose();
    } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        const Vec2 pixels = DrawableSize();
        if (onResize) onResize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    }
}

void EventPump::HandleMouseButton(const SDL_Event& event, bool down) {
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !sink_.pointer) return;
    if (down == mouseDown_) return;  // a second press without a release (focus games) is not a new touch
    mouseDown_ = down;
    sink_.pointer(Input::kMousePointer, down ? TouchPhase::Began : TouchPhase::Ended,
                  ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), PointSize(),
                           DrawableSize()));
}

// Fingers get the smallest pointer id not in use, so the first finger is always 0.
void EventPump::HandleFinger(const SDL_Event& event, TouchPhase phase) {
    if (!sink_.pointer) return;
    const int64_t finger = event.tfinger.fingerId;
    auto it = fingers_.find(finger);
    if (phase == TouchPhase::Began && it == fingers_.end()) {
        auto inUse = [this](int id) {
            for (auto& [key, used] : fingers_) {
                if (used == id) return true;
            }
            return false;
        };
        int id = 0;
        while (inUse(id)) ++id;
        it = fingers_.emplace(finger, id).first;
    }
    if (it == fingers_.end()) return;  // a move or lift of a finger that went down elsewhere
    const Vec2 pixels = DrawableSize();
    const Vec2 p{event.tfinger.x * pixels.x, (1 - event.tfinger.y) * pixels.y};
    const int id = it->second;
    if (phase == TouchPhase::Ended) fingers_.erase(it);
    sink_.pointer(id, phase, p);
}

void EventPump::HandleKey(const SDL_Event& event, bool down) {
    if (event.key.repeat) return;
    const SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_F11 && down && window_) window_->ToggleFullscreen();
    if (sink_.key) sink_.key(KeyName(key), down);
}

}  // namespace engine
