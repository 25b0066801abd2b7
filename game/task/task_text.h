// The feedback on the task text: sequences of typing and colour tweens. Every sequence belongs
// to the level controller (its callbacks call the controller), every tween in it to the text
// (so a text removed with its scene stops being touched, while the callbacks still run).
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/tween/ease.h"

namespace engine {
class Component;
class Sequence;
class Text;
}  // namespace engine

namespace game::TaskText {

inline constexpr float kTweenSeconds = 0.25f;

engine::Sequence& NewSequence(engine::Component& owner);
// The new text typed in over the old one, from `at` seconds into the sequence (a time before
// the start counts as the start). Nothing is added without a text.
void TypeAt(engine::Sequence& sequence, engine::Text* text, float at, std::string value,
            engine::Ease ease = engine::Ease::InSine);
void TintAt(engine::Sequence& sequence, engine::Text* text, float at, engine::Color color,
            float duration = kTweenSeconds, engine::Ease ease = engine::Ease::InOutSine);
void CallAt(engine::Sequence& sequence, float at, std::function<void()> call);

// Outside a sequence: the same tweens on their own, from now.
void TypeNow(engine::Text* text, std::string value, engine::Ease ease);
void TintNow(engine::Text* text, engine::Color color, float duration, engine::Ease ease);

}  // namespace game::TaskText
