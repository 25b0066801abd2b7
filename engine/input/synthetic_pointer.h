// Taps and drags made up by automation (scripts, the control protocol, the autoplayer), fed to
// Input as the mouse pointer one frame at a time, one gesture after another:
//  - a tap presses on one frame and releases on the next;
//  - a drag presses at its start, moves a step each frame for its duration, and releases at its
//    end in the frame its time is up (so its measured speed is its length over its duration).
#pragma once

#include "engine/core/math.h"

#include <deque>

namespace engine {

class SyntheticPointer {
public:
    void Tap(Vec2 screen) { Drag(screen, screen, 0); }
    void Drag(Vec2 from, Vec2 to, float seconds);
    // Feeds this frame's step of the current gesture; `dt` is the frame's unscaled duration.
    void Step(float dt);
    bool busy() const { return !gestures_.empty(); }
    void Clear();

private:
    struct Gesture {
        Vec2 from, to;
        float seconds = 0;
        float elapsed = 0;
        bool pressed = false;
    };
    std::deque<Gesture> gestures_;
};

}  // namespace engine
