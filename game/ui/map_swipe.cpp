/*
 * Update remembers where and when the pointer went down, and on release hands the displacement and
 * the elapsed time to OnSwipe, which has Judge pick a direction and then runs that direction's
 * bindings in list order.
 */
#include "game/ui/map_swipe.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "game/input/swipe_gesture.h"
#include "game/input/swipe_measure.h"

namespace game {

MapSwipe::Direction MapSwipe::Judge(engine::Vec2 swipe, float seconds) {
    if (!SwipeMeasure::IsFastAndLong(swipe, seconds, swipeGesture::mMinVelocity, swipeGesture::mMinSwipeDist))
        return Direction::None;
    const float fromX = SwipeMeasure::AngleDegrees(swipe, {1, 0});
    if (fromX < swipeGesture::mAngleRange) return Direction::Right;
    // A leftward swipe lies near 180 degrees from the rightward axis: 170 degrees leaves 10, which
    // is compared with the same range.
    if (180 - fromX < swipeGesture::mAngleRange) return Direction::Left;
    return Direction::None;
}

void MapSwipe::OnSwipe(engine::Vec2 swipe, float seconds) {
    const Direction direction = Judge(swipe, seconds);
    if (direction == Direction::None) return;
    const auto& bindings = direction == Direction::Right ? onSwipeRight : onSwipeLeft;
    // The loop runs over a copy, so a binding that changes the list it was called from cannot
    // invalidate the iteration.
    for (const engine::OperationBinding& binding : std::vector<engine::OperationBinding>(bindings))
        binding.Invoke(this, engine::Value());
}

void MapSwipe::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        start_ = engine::Input::mousePosition().xy();
        startTime_ = engine::Time::time();
    }
    if (engine::Input::GetMouseButtonUp(0))
        OnSwipe(engine::Input::mousePosition().xy() - start_, engine::Time::time() - startTime_);
}

void MapSwipe::Fields(engine::FieldVisitor& f) {
    f("onSwipeRight", onSwipeRight);
    f("onSwipeLeft", onSwipeLeft);
}

}  // namespace game
