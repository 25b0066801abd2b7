// The device's input as the game reads it during one frame: touches, the mouse, keys and the
// acceleration sensor. Each world keeps its own picture (an inner world starts with no pointer
// down and no key held; the outer one's is as it was when the inner one ends); with no world
// running, feeding and queries use an idle one.
//
// Feeding (window events, scripts, the control protocol) only queues events; BeginFrame, called
// once at the start of every frame by the InputSystem, applies them. So every frame sees one
// stable picture, and nothing fed between frames is lost:
//  - a pointer that goes down and up before the frame starts is seen down for one frame and
//    released on the next (a quick click still reaches press handlers);
//  - likewise a key pressed and released between two frames is down for one frame;
//  - a pointer gets at most one began and one ended per frame; moves within a frame add up.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and y up (the window
// module converts from its top-left coordinates before feeding).
//
// The mouse and the fingers stand in for each other, so touch-only and mouse-only code both
// work with either: a mouse press is also a touch (fingerId kMousePointer), and the first finger
// down while no other pointer is down also drives mouse button 0 and mousePosition.
// The window module must not feed the mouse events that the platform synthesises from touches.
#pragma once

#include "engine/core/math.h"
#include "engine/platform/touch.h"

#include <string>
#include <vector>

namespace engine {

class Input {
public:
    static constexpr int kMousePointer = kMousePointerId;
    // How far one held arrow key tilts the device, in g along its axis.
    static constexpr float kKeyTilt = 0.5f;
    // A tap this soon after the previous one, and this near it, counts as a repeated tap.
    static constexpr float kMultiTapSeconds = 0.3f;
    static constexpr float kMultiTapPixels = 40.0f;

    // ---- feeding ----
    // A pointer (the mouse with kMousePointer, or a finger id >= 0) goes down (Began), moves
    // (Moved) or goes up (Ended / Canceled). Moving the mouse with no button down only moves
    // mousePosition.
    static void FeedPointer(int id, TouchPhase phase, Vec2 screenPx);
    // A key by name ("Escape", "Space", "Left", "M", "F11", "Keypad +" ...), case and spaces ignored.
    static void FeedKey(const std::string& name, bool down);
    // The sensor's reading in g; on a desktop the device lies flat, (0, 0, -1), until told.
    // Held arrow keys override it while they are held.
    static void SetAcceleration(Vec3 g);

    // ---- frame ----
    // Ends the previous frame's picture (ended touches are dropped, the rest turn stationary,
    // keys and buttons lose their down/up edges) and applies the queued events.
    static void BeginFrame();
    // Forgets everything of the running world's picture (or the idle one): pointers, keys, queued
    // events, acceleration (for tests and new runs).
    static void Reset();

    // ---- queries ----
    static int touchCount();
    // Touch i in the order the fingers went down; an index out of range gives a cancelled touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // The touch of a pointer id this frame, or nullptr.
    static const Touch* FindTouch(int fingerId);

    // Button 0 is the primary button (or the first finger); other buttons read as never pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();  // z is 0

    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static bool anyKeyDown();

    static Vec3 acceleration();

    // Events fed since the last frame that it has not taken in yet (a release fed with its press
    // waits for the frame after the press).
    static bool HasQueuedEvents();
    // A pointer down (or just up), or a key held: whatever reads input may count how long.
    static bool AnythingHeld();

    // Key names compare in this form: lower case, spaces dropped, common aliases folded
    // ("LeftArrow" and "left" are "left", "Esc" is "escape", "Enter" is "return").
    static std::string NormalizeKeyName(const std::string& name);
};

}  // namespace engine
