// The feedback on the task text: sequences of typing and colour tweens. Every sequence belongs
// to the level controller (its callbacks call the controller), every tween in it to the text
// (so a text removed with its scene stops being touched, while the callbacks still run).
//
// A text is retyped, never typed over: the old one is erased from its end and the new one typed
// on, numbers whole, so the text never shows a mix of the two ("6=8" after "2+6=8", or "3+6=8"
// between "2+6=8" and "3+5=").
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
// The new text retyped over the old one, from `at` seconds into the sequence (a time before
// the start counts as the start). Nothing is added without a text.
void TypeAt(engine::Sequence& sequence, engine::Text* text, float at, std::string value,
            engine::Ease ease = engine::Ease::InSine);
void TintAt(engine::Sequence& sequence, engine::Text* text, float at, engine::Color color,
            float duration = kTweenSeconds, engine::Ease ease = engine::Ease::InOutSine);
// A call `at` seconds from now, on a sequence of its own: a newer message on the text does not
// cancel it.
void CallAt(engine::Component& owner, float at, std::function<void()> call);

}  // namespace game::TaskText
