/*
 * Builds a two-step tween sequence, the move and then the callback, on the power's own object.
 */
#include "game/effects/power_rise.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween_system.h"

namespace game::PowerRise {

void Start(engine::Component& power, std::function<void()> atTop) {
    engine::TweenSystem& tweens = engine::Tweens();
    engine::Sequence& rise = tweens.NewSequence(power.gameObject());
    rise.Append(tweens.MoveAxis(power.transform(), engine::Axis::Y, kTopY, kSeconds)
                    .WithEase(engine::Ease::InBounce));
    // Appended after the move, so it runs only once the move has finished.
    rise.AppendCallback(std::move(atTop));
}

}  // namespace game::PowerRise
