#include "game/task/task_text.h"

#include <algorithm>

#include "engine/tween/tween_system.h"
#include "engine/ui/text.h"

namespace game::TaskText {

namespace {

engine::TextTween& Typing(engine::Text* text, std::string value) {
    engine::Ref<engine::Text> ref(text);
    return engine::Tweens().Text(
        text, [ref] { return ref ? ref->text : std::string(); },
        [ref](const std::string& s) {
            if (ref) ref->text = s;
        },
        std::move(value), kTweenSeconds).Retyped();
}

engine::ValueTween<engine::Color>& Tinting(engine::Text* text, engine::Color color, float duration) {
    engine::Ref<engine::Text> ref(text);
    return engine::Tweens().ColorTo(
        text, [ref] { return ref ? ref->color : engine::Color::White(); },
        [ref](const engine::Color& c) {
            if (ref) ref->color = c;
        },
        color, duration);
}

float Clamped(float at) {
    return std::max(at, 0.0f);
}

}  // namespace

engine::Sequence& NewSequence(engine::Component& owner) {
    return engine::Tweens().NewSequence(&owner);
}

void TypeAt(engine::Sequence& sequence, engine::Text* text, float at, std::string value, engine::Ease ease) {
    if (!text) return;
    sequence.Insert(Clamped(at), Typing(text, std::move(value)).WithEase(ease));
}

void TintAt(engine::Sequence& sequence, engine::Text* text, float at, engine::Color color, float duration,
            engine::Ease ease) {
    if (!text) return;
    sequence.Insert(Clamped(at), Tinting(text, color, duration).WithEase(ease));
}

void CallAt(engine::Component& owner, float at, std::function<void()> call) {
    NewSequence(owner).InsertCallback(Clamped(at), std::move(call));
}

}  // namespace game::TaskText
