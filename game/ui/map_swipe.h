// Pages the main menu's map with a finger: a fast horizontal swipe calls the operations set on
// it in the scene (to the right: the page on the left; to the left: the page on the right). It
// posts no message, so nothing else hears the swipe. The first finger and the mouse both count.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/operation_binding.h"

#include <vector>

namespace game {

class MapSwipe final : public engine::Component {
    ENGINE_COMPONENT(MapSwipe)
public:
    enum class Direction { None, Left, Right };

    std::vector<engine::OperationBinding> onSwipeRight;  // finger moved right: show the left page
    std::vector<engine::OperationBinding> onSwipeLeft;   // finger moved left: show the right page

    // The horizontal direction of a swipe of `swipe` pixels over `seconds`, by the same measure
    // as the touch kit's swipe detector; slow, short, vertical and diagonal swipes give None.
    static Direction Judge(engine::Vec2 swipe, float seconds);
    void OnSwipe(engine::Vec2 swipe, float seconds);

    void Update() override;
    // A swipe is judged when the pointer comes up: nothing is timed.
    std::optional<double> SecondsUntilDue() const override { return engine::kNeverDue; }
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Vec2 start_;
    float startTime_ = 0;
};

}  // namespace game
