// The flight of a special power: up to the height y = 12 with a bouncing ease over 2.5 s, x and z
// unchanged, and then the power is removed.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace game::PowerRise {

inline constexpr float kTopY = 12;
inline constexpr float kSeconds = 2.5f;

// Starts the rise of `power`'s object; `atTop` runs when it is over. The rise ends with the
// object if it is removed on the way.
void Start(engine::Component& power, std::function<void()> atTop);

}  // namespace game::PowerRise
