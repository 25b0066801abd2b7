// A horizontal swipe pages the map: a fast swipe to the right brings the page on the left into
// view ("MapMoveLeft"), one to the left the page on the right ("MapMoveRight"). Slow, short,
// vertical and diagonal swipes do nothing. The first finger and the mouse both act as the pointer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class swipeGesture final : public engine::Component {
    ENGINE_COMPONENT(swipeGesture)
public:
    static constexpr float mAngleRange = 30;    // degrees either side of an axis
    static constexpr float mMinSwipeDist = 50;  // pixels
    static constexpr float mMinVelocity = 500;  // pixels per second

    engine::Vec2 mStartPosition;
    float mSwipeStartTime = 0;
    engine::Vec2 mXAxis{1, 0};
    engine::Vec2 mYAxis{0, 1};
    int32_t mMessageIndex = 0;  // a diagonal swipe sets it to 0; nothing reads it

    // Judges a finished swipe of `swipe` pixels over `seconds`: posts the page message it calls for.
    void OnSwipe(engine::Vec2 swipe, float seconds);

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};

}  // namespace game
