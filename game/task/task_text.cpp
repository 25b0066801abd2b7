#include "game/task/task_text.h"

#include <algorithm>
#include <cmath>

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

// The feedback colours (yellow, green, red) hardly stand out from the sky on their own: a dark
// outline carries them. The dark sum keeps a white one, as the scene gives it.
engine::Color OutlineFor(engine::Color fill) {
    constexpr engine::Color kInk{0.118f, 0.165f, 0.22f, 1};
    constexpr float kDarkFill = 0.08f;  // relative luminance below which a fill counts as dark
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const float luminance = 0.2126f * linear(fill.r) + 0.7152f * linear(fill.g) + 0.0722f * linear(fill.b);
    return luminance < kDarkFill ? engine::Color::White() : kInk;
}

engine::ValueTween<engine::Color>& Tinting(engine::Text* text, engine::Color color, float duration) {
    engine::Ref<engine::Text> ref(text);
    return engine::Tweens().ColorTo(
        text, [ref] { return ref ? ref->color : engine::Color::White(); },
        [ref](const engine::Color& c) {
            if (!ref) return;
            ref->color = c;
            ref->outlineColor = OutlineFor(c);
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
