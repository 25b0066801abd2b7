// What the task level does to an answer balloon made from its template: write its number, give
// it its colour name, mark the right one, set it drifting, and explode it. The balloon's own
// behaviour (a press, the explosion, the drift) belongs to its components.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "game/core/global_enums.h"

namespace engine {
class GameObject;
}

namespace game::AnswerBalloon {

// The number on the first world text on the balloon or below it.
void WriteNumber(engine::GameObject& balloon, int32_t number);
// The colour name on its BaloonScript (on it or below; so are the next three).
void SetColorName(engine::GameObject& balloon, GlobalEnums::enumColorNames color);
void MarkRight(engine::GameObject& balloon);
bool IsRight(engine::GameObject& balloon);
// Switches on the letter mover on the balloon's own object.
void StartDrifting(engine::GameObject& balloon);
// The first sprite renderer on the balloon or below it.
void Tint(engine::GameObject& balloon, engine::Color color);
// Explodes it in its colour and removes it (its BaloonScript's DestroyBaloon).
void Explode(engine::GameObject& balloon);

}  // namespace game::AnswerBalloon
