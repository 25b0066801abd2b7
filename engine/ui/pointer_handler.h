// What an interface control hears of a pointer (a finger or the mouse) that pressed on it. The
// press goes to the nearest control at or above the graphic that was hit; a click is a release
// over that same control.
#pragma once

#include "engine/core/math.h"

namespace engine {

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // screen pixels now
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // since the previous frame
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}  // the held pointer moved
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}  // released over the control it pressed
};

}  // namespace engine
