/*
 * Notes where and when the pointer went down and, on release, passes the distance and duration to
 * OnSwipe. That drops weak swipes, sorts the rest by their angle to the axes and posts the page
 * change on the bus, so this class needs no link to the map.
 */
#include "game/input/swipe_gesture.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/messages/notification_bus.h"
#include "game/input/swipe_measure.h"

namespace game {

void swipeGesture::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        mStartPosition = engine::Input::mousePosition().xy();
        mSwipeStartTime = engine::Time::time();
    }
    if (engine::Input::GetMouseButtonUp(0))
        OnSwipe(engine::Input::mousePosition().xy() - mStartPosition, engine::Time::time() - mSwipeStartTime);
}

void swipeGesture::OnSwipe(engine::Vec2 swipe, float seconds) {
    if (!SwipeMeasure::IsFastAndLong(swipe, seconds, mMinVelocity, mMinSwipeDist)) return;
    // The angle has no sign, so a slant up or down counts alike. A swipe of (100, 40) lies about
    // 21.8 degrees from the x axis and posts MapMoveLeft; (-100, 40) lies at 158.2, and 180 -
    // 158.2 = 21.8 posts MapMoveRight.
    const float fromX = SwipeMeasure::AngleDegrees(swipe, mXAxis);
    if (fromX < mAngleRange) {
        engine::Bus().Post(this, "MapMoveLeft");
    } else if (180 - fromX < mAngleRange) {
        engine::Bus().Post(this, "MapMoveRight");
    } else {
        const float fromY = SwipeMeasure::AngleDegrees(swipe, mYAxis);
        const bool vertical = fromY < mAngleRange || 180 - fromY < mAngleRange;
        if (!vertical) mMessageIndex = 0;
    }
}

void swipeGesture::Fields(engine::FieldVisitor& f) {
    f("mStartPosition", mStartPosition);
    f("mSwipeStartTime", mSwipeStartTime);
    f("mXAxis", mXAxis);
    f("mYAxis", mYAxis);
    f("mMessageIndex", mMessageIndex);
}

}  // namespace game
