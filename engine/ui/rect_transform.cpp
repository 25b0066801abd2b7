/*
 * Converts between anchored placement and the Transform's local position. Layout writes the local
 * position and remembers it with the anchor reference used; anchoredPosition later compares the
 * Transform with that record to notice outside moves. Sizes are not stored: size() climbs the
 * parent chain on each call, so a resized parent counts at once.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"

#include <algorithm>

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::Awake() {
    // What the Transform holds now counts as laid out; a later move of it (an Instantiate at a
    // place, a tween) then reads as a move of anchoredPosition.
    written_ = transform().localPosition().xy();
    reference_ = AnchorReference();
}

Vec2 RectTransform::anchoredPosition() const {
    const Vec2 local = transform().localPosition().xy();
    // An untouched Transform returns the stored value. A moved one is measured from the reference
    // of the last layout: with reference 50 and offset 10 it was written at 60, so a tween to 80
    // reads as 30.
    return local == written_ ? anchoredPosition_ : local - reference_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    anchoredPosition_ = position;
    reference_ = AnchorReference();
    Vec3 local = transform().localPosition();
    local.x = reference_.x + position.x;
    local.y = reference_.y + position.y;
    transform().SetLocalPosition(local);
    written_ = local.xy();
}

// The argument is evaluated against the old reference before SetAnchoredPosition computes a new
// one, which keeps the offset when the parent's size changes.
void RectTransform::Layout() { SetAnchoredPosition(anchoredPosition()); }

RectTransform::LayoutState RectTransform::layoutState() const {
    return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition_, written_, reference_, transform().localPosition().xy()};
}

RectTransform* RectTransform::parentRect() const {
    const GameObject* parent = gameObject()->parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::size() const {
    const RectTransform* parent = parentRect();
    const Vec2 parentSize = parent ? parent->size() : Vec2();
    // With anchors 0 to 1 in a parent 400 wide, a sizeDelta of -20 gives 380. Equal anchors, or no
    // parent rectangle, leave sizeDelta alone as the size.
    return Mul(parentSize, anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::SetSize(Vec2 wanted) {
    const RectTransform* parent = parentRect();
    const Vec2 parentSize = parent ? parent->size() : Vec2();
    sizeDelta = wanted - Mul(parentSize, anchorMax - anchorMin);
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return {};
    const Rect p = parent->rect();
    // The pivot also picks the point between the anchors: anchors 0.2 and 0.6 with pivot 0.5 give
    // 0.4 of the parent.
    const Vec2 anchor = anchorMin + Mul(anchorMax - anchorMin, pivot);
    return Vec2(p.x, p.y) + Mul(Vec2(p.width, p.height), anchor);
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    return transform().WorldMatrix().Inverse().Apply(Vec3(screen)).xy();
}

Vec2 RectTransform::LocalToScreen(Vec2 local) const { return transform().WorldMatrix().Apply(Vec3(local)).xy(); }

bool RectTransform::ContainsScreenPoint(Vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

Rect RectTransform::ScreenRect() const {
    const Rect r = rect();
    // All four corners are mapped, since under rotation any of them can be the outermost.
    const Vec2 corners[] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    Vec2 lo = LocalToScreen(corners[0]), hi = lo;
    for (Vec2 c : corners) {
        const Vec2 p = LocalToScreen(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::Fields(FieldVisitor& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("sizeDelta", sizeDelta);
    // Bound to the stored value; a Transform moved since the last layout is folded in first
    // (scene data also checks fields on a loose component that has no object yet).
    if (gameObject()) {
        // The order matters: anchoredPosition() needs the old written_ to detect a move. Once both
        // are updated, a value the visitor stores is what the getter returns, and the next Layout
        // applies it.
        anchoredPosition_ = anchoredPosition();
        written_ = transform().localPosition().xy();
    }
    f("anchoredPosition", anchoredPosition_);
}

RectTransform& RequireRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

}  // namespace engine
