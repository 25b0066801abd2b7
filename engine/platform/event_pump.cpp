/*
 * Takes events from SDL's queue, reduces each to a WindowEvent and passes it on to a callback or
 * the sink. Pump() and WaitForEvents() both go through Handle(const SDL_Event&), which drops what
 * Translate() does not recognise; the other Handle() does the dispatch, so events built without
 * SDL follow the same path. The state kept between events is mouseDown_ and fingers_, which match
 * releases to their presses. Callbacks and sink functions may be left unset.
 */
#include "engine/platform/event_pump.h"

#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace {

using Kind = WindowEvent::Kind;

WindowEvent MouseEvent(Kind kind, int x, int y, int button, uint32_t which) {
    WindowEvent e;
    e.kind = kind;
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    e.button = button;
    e.fromTouch = which == SDL_TOUCH_MOUSEID;
    return e;
}

std::optional<WindowEvent> Translate(const SDL_Event& event, uint32_t windowId) {
    WindowEvent e;
    switch (event.type) {
        case SDL_QUIT: e.kind = Kind::Quit; return e;
        case SDL_WINDOWEVENT:
            // An id of 0 stands for no window and lets every window event through, since SDL's own
            // ids start at 1. Mouse, finger and key events are not filtered by window.
            if (windowId && event.window.windowID != windowId) return std::nullopt;
            // SIZE_CHANGED also covers sizes set by the program. SDL follows it with RESIZED when
            // the change came from outside, so taking just the first avoids reporting one change
            // twice.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) e.kind = Kind::Close;
            else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) e.kind = Kind::Resized;
            else if (event.window.event == SDL_WINDOWEVENT_HIDDEN || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                e.kind = Kind::Hidden;
            else if (event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
                e.kind = Kind::Shown;
            else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) e.kind = Kind::Exposed;
            else return std::nullopt;
            return e;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return MouseEvent(event.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp, event.button.x,
                              event.button.y, event.button.button, event.button.which);
        case SDL_MOUSEMOTION:
            return MouseEvent(Kind::MouseMove, event.motion.x, event.motion.y, 0, event.motion.which);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.kind = event.type == SDL_FINGERDOWN ? Kind::FingerDown
                     : event.type == SDL_FINGERUP ? Kind::FingerUp
                                                  : Kind::FingerMove;
            e.position = {event.tfinger.x, event.tfinger.y};
            e.finger = event.tfinger.fingerId;
            return e;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            e.kind = event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
            // The name follows the key's meaning in the current keyboard layout, not its place on
            // the board.
            e.key = SDL_GetKeyName(event.key.keysym.sym);
            e.repeat = event.key.repeat != 0;
            return e;
        default: return std::nullopt;
    }
}

}  // namespace

EventPump::EventPump(Window* window, InputSink sink) : window_(window), sink_(std::move(sink)) {}

// With 400x300 points on 800x600 pixels both factors are 2, so the point (100, 50) becomes (200,
// 600 - 100) = (200, 500). A size of zero gives a factor of 1 instead of a division by zero.
Vec2 EventPump::ToScreen(Vec2 p, Vec2 points, Vec2 pixels) {
    const float sx = points.x > 0 ? pixels.x / points.x : 1, sy = points.y > 0 ? pixels.y / points.y : 1;
    return {p.x * sx, pixels.y - p.y * sy};
}

// The window is asked anew for each conversion, so a resize or a change of pixel density applies
// to the very next event.
Vec2 EventPump::PointSize() const { return window_ ? window_->pointSize() : points_; }
Vec2 EventPump::DrawableSize() const { return window_ ? window_->drawableSize() : pixels_; }

void EventPump::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

bool EventPump::WaitForEvents(double seconds) {
    // Rounded up: a wait for something due must not end just before it.
    const double wholeMs = std::ceil(std::min(seconds, 86400.0) * 1000 - 1e-6);
    // 0.0162 seconds becomes 17 ms, while the tiny amount subtracted keeps a rounding error on an
    // exact 16 ms from making it 17. The cap of one day keeps the value within an int. Zero,
    // negative and NaN waits return here without reading the queue, and true tells the caller that
    // Pump() is still needed.
    if (!(wholeMs >= 1)) return true;
    const int ms = static_cast<int>(wholeMs);
    // Given no event to fill in, this SDL's wait can drop the event that woke it (after a wait
    // that ran out, a press was lost): the event is taken here and handled at once.
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, ms)) return false;
    // Only the event that ended the wait is handled; others stay queued for Pump().
    Handle(event);
    return true;
}

void EventPump::Handle(const SDL_Event& event) {
    if (auto e = Translate(event, window_ ? window_->id() : 0)) Handle(*e);
}

void EventPump::Handle(const WindowEvent& e) {
    switch (e.kind) {
        case Kind::Quit:
        // By default SDL sends both when its last window is closed, so onClose can run twice for
        // one click.
        case Kind::Close:
            if (onClose) onClose();
            break;
        case Kind::Resized: {
            // The event carries no size, and the callback wants pixels, which differ from points
            // on a high-density display.
            const Vec2 pixels = DrawableSize();
            if (onResize) onResize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
            break;
        }
        case Kind::Hidden:
        case Kind::Shown:
            if (onVisibility) onVisibility(e.kind == Kind::Shown);
            break;
        case Kind::Exposed:
            if (onExposed) onExposed();
            break;
        case Kind::MouseDown: HandleMouseButton(e, true); break;
        case Kind::MouseUp: HandleMouseButton(e, false); break;
        case Kind::MouseMove:
            // Motion is passed on with no button held too, so Moved can reach the sink without a
            // Began before it.
            if (!e.fromTouch && sink_.pointer)
                sink_.pointer(kMousePointerId, TouchPhase::Moved, ToScreen(e.position, PointSize(), DrawableSize()));
            break;
        case Kind::FingerDown: HandleFinger(e, TouchPhase::Began); break;
        case Kind::FingerMove: HandleFinger(e, TouchPhase::Moved); break;
        case Kind::FingerUp: HandleFinger(e, TouchPhase::Ended); break;
        case Kind::KeyDown: HandleKey(e, true); break;
        case Kind::KeyUp: HandleKey(e, false); break;
    }
}

void EventPump::HandleMouseButton(const WindowEvent& e, bool down) {
    if (e.fromTouch || e.button != 1 || !sink_.pointer) return;
    // This also drops a release whose press was never taken, as mouseDown_ starts out false.
    if (down == mouseDown_) return;  // a second press without a release is not a new touch
    mouseDown_ = down;
    sink_.pointer(kMousePointerId, down ? TouchPhase::Began : TouchPhase::Ended,
                  ToScreen(e.position, PointSize(), DrawableSize()));
}

void EventPump::HandleFinger(const WindowEvent& e, TouchPhase phase) {
    if (!sink_.pointer) return;
    auto it = fingers_.find(e.finger);
    // A repeated press of a finger already held keeps its id and is reported as Began again.
    if (phase == TouchPhase::Began && it == fingers_.end()) {
        auto inUse = [this](int id) {
            for (auto& [finger, used] : fingers_) {
                if (used == id) return true;
            }
            return false;
        };
        // If fingers hold 0 and 1 and the first lifts, the next press gets 0 while the other keeps
        // 1.
        int id = 0;
        while (inUse(id)) ++id;
        it = fingers_.emplace(e.finger, id).first;
    }
    if (it == fingers_.end()) return;  // a move or lift of a finger whose press was never seen
    const Vec2 pixels = DrawableSize();
    // Finger positions are fractions, so they scale by pixels alone: (0.25, 0.25) on 800x600
    // becomes (200, 450).
    const Vec2 p{e.position.x * pixels.x, (1 - e.position.y) * pixels.y};
    // The id is copied out because erasing invalidates the iterator. The erase comes before the
    // sink call, so the id is already free if the sink feeds in another event.
    const int id = it->second;
    if (phase == TouchPhase::Ended) fingers_.erase(it);
    sink_.pointer(id, phase, p);
}

void EventPump::HandleKey(const WindowEvent& e, bool down) {
    // Tested first, so that holding F11 toggles full screen once; F11 itself still reaches the key
    // sink below.
    if (e.repeat) return;
    if (e.key == "F11" && down && onToggleFullscreen) onToggleFullscreen();
    if (sink_.key) sink_.key(e.key, down);
}

}  // namespace engine
