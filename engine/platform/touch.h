// One finger (or the mouse acting as one) as the game sees it during a frame.
#pragma once

#include "engine/core/math.h"

namespace engine {

// The pointer the mouse is fed as; fingers are 0, 1, ...
constexpr int kMousePointerId = -1;

// The numbers are the ones scene code and logs use: began 0, moved 1, stationary 2, ended 3.
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left, y up
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Stationary;
    int tapCount = 1;    // 2 for the second quick tap at the same place, and so on
};

}  // namespace engine
