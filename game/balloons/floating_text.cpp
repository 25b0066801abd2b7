/*
 * Gives a floating text its path and its fade, and wraps its position and colour in guarded
 * accessors. NoteStartAndEnd has to run before any movement, since the accessors work through the
 * rt and text it looks up and fall back to a zero position and white while those are empty.
 */
#include "game/balloons/floating_text.h"

#include "engine/core/game_object.h"

namespace game {

void FloatingText::NoteStartAndEnd() {
    rt = &engine::RequireRectTransform(*gameObject());
    text = GetComponent<engine::Text>();
    const engine::Vec2 at = rt->anchoredPosition();
    startPos = {at.x, at.y, 0};
    // With moveDistance 100, a text at (20, 50) ends at (20, 150).
    endPos = startPos + engine::Vec3{0, moveDistance, 0};
    fadeColorFrom = color();
    fadeColorTo = {fadeColorFrom.r, fadeColorFrom.g, fadeColorFrom.b, 0};
}

engine::Vec2 FloatingText::anchored() const {
    return rt ? rt->anchoredPosition() : engine::Vec2{};
}

void FloatingText::SetAnchored(engine::Vec2 position) {
    if (rt) rt->SetAnchoredPosition(position);
}

engine::Color FloatingText::color() const {
    return text ? text->color : engine::Color::White();
}

void FloatingText::SetColor(engine::Color c) {
    if (text) text->color = c;
}

void FloatingText::Fields(engine::FieldVisitor& f) {
    f("moveDistance", moveDistance);
    f("lerpTime", lerpTime);
    f("fadeColorFrom", fadeColorFrom);
    f("fadeColorTo", fadeColorTo);
    f("startPos", startPos);
    f("endPos", endPos);
    f("rt", rt);
    f("text", text);
}

}  // namespace game
