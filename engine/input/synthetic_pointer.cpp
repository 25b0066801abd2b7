/*
 * Queues made-up gestures and plays the front one into Input, one Step at a time. A gesture's
 * first Step only feeds Began; each later one adds dt and feeds Moved, and the last also feeds
 * Ended and removes the gesture, so the next starts on a later Step.
 */
#include "engine/input/synthetic_pointer.h"

#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

#include <cmath>

namespace engine {

void SyntheticPointer::Drag(Vec2 from, Vec2 to, float seconds) {
    Gesture g;
    g.from = from;
    g.to = to;
    g.seconds = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    gestures_.push_back(g);
}

void SyntheticPointer::Step(float dt) {
    if (gestures_.empty()) return;
    Gesture& g = gestures_.front();
    if (!g.pressed) {
        g.pressed = true;
        Input::FeedPointer(Input::kMousePointer, TouchPhase::Began, g.from);
        return;
    }
    g.elapsed += dt;
    // A tap has seconds 0, so it is done here at once and never reaches the division by g.seconds.
    const bool done = g.elapsed >= g.seconds - static_cast<float>(kTimeEpsilon);
    const Vec2 at = done ? g.to : Mathf::Lerp(g.from, g.to, g.elapsed / g.seconds);
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Moved, at);
    if (!done) return;
    Input::FeedPointer(Input::kMousePointer, TouchPhase::Ended, at);
    gestures_.pop_front();
}

void SyntheticPointer::Clear() {
    if (!gestures_.empty() && gestures_.front().pressed)
        Input::FeedPointer(Input::kMousePointer, TouchPhase::Canceled, gestures_.front().to);
    gestures_.clear();
}

}  // namespace engine
