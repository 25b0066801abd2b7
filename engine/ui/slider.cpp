/*
 * Turns pointer positions into a value within a range and shows that value by moving the anchors
 * of the fill and the handle. A press or drag goes through DragTo to a fraction of the track, then
 * through SetNormalizedValue to Set, which stores the value, places the parts and fires the event.
 * Readers go through value(), which constrains the stored number again, so a range changed later
 * still holds.
 */
#include "engine/ui/slider.h"

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Constrain(float v) const {
    // The bounds are ordered first, so a minValue above maxValue still gives a valid range; NaN
    // falls to the lower bound.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? static_cast<float>(Mathf::RoundToInt(v)) : v;
}

float Slider::value() const { return Constrain(value_); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    const float next = Constrain(v);
    // Compared after constraining: with range 0 to 10 and 10 stored, SetValue(12) gives 10 again
    // and fires nothing. The new value is stored before the event, so listeners read it from
    // value().
    const float previous = value();
    value_ = next;
    PlaceFillAndHandle();
    if (notify && next != previous) onValueChanged.Invoke(this, next);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

bool Slider::reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }
int Slider::axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) DragTo(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    // A drag counts only if the press was accepted by this slider and it still takes input.
    if (IsInteractable() && isPressed()) DragTo(e.position);
}

void Slider::DragTo(Vec2 screen) {
    RectTransform* track = nullptr;
    if (RectTransform* handle = handleRect.get()) track = handle->parentRect();
    if (!track && fillRect) track = fillRect->parentRect();
    if (!track) track = gameObject()->GetComponent<RectTransform>();
    if (!track) return;
    const Rect r = track->rect();
    const Vec2 local = track->ScreenToLocal(screen);
    const float extent = axis() == 0 ? r.width : r.height;
    if (extent <= 0) return;
    // The rectangle's own origin is taken off first: with r.x -100, width 200 and local.x 50, t is
    // 0.75. Reversed it becomes 0.25, which is 2.5 in a range of 0 to 10, or 2 with wholeNumbers.
    float t = axis() == 0 ? (local.x - r.x) / r.width : (local.y - r.y) / r.height;
    t = Mathf::Clamp01(t);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::PlaceFillAndHandle() {
    const float t = normalizedValue();
    const int a = axis();
    auto set = [a](Vec2& v, float x) { (a == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        // Both anchors first stretch over the whole parent, then the slider's axis is narrowed. At
        // t 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        set(fill->anchorMin, reversed() ? 1 - t : 0);
        set(fill->anchorMax, reversed() ? 1 : t);
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        const float at = reversed() ? 1 - t : t;
        set(handle->anchorMin, at);
        set(handle->anchorMax, at);
    }
}

// Brings a loaded value into range without firing onValueChanged.
void Slider::Start() { value_ = value(); PlaceFillAndHandle(); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // The range and direction are public fields that can change without passing through Set, so
    // the parts are placed again here.
    PlaceFillAndHandle();
}

void Slider::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("wholeNumbers", wholeNumbers);
    f("value", value_);
    f("direction", direction);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    f("onValueChanged", onValueChanged.bindings);
}

void Slider::Operations(OperationTable<Slider>& ops) { ops("SetValue", &Slider::SetValue); }

}  // namespace engine
