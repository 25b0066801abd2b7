/*
 * Gives drawn elements their shared colour mixing, hit test and change summary, all resting on the
 * RectTransform that Awake makes sure exists.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

#include <cmath>

namespace engine {

void Graphic::Awake() { RequireRectTransform(*gameObject()); }

RectTransform& Graphic::rectTransform() const { return RequireRectTransform(*gameObject()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

Color Graphic::DrawnColor(float groupAlpha) const {
    Color c = color * stateTint_;
    c.a *= shownAlpha_ * groupAlpha;
    return c;
}

bool Graphic::Raycast(Vec2 screenPoint) const { return rectTransform().ContainsScreenPoint(screenPoint); }

// The determinant is the factor by which area grows, so its root is the mean scale: 2 by 8 gives
// 4. A mirrored map has a negative determinant, hence the absolute value.
float Graphic::ScaleOf(const Affine2D& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

void Graphic::Fields(FieldVisitor& f) {
    f("color", color);
    f("raycastTarget", raycastTarget);
}

uint64_t Graphic::DrawState() const {
    const uint64_t content = ContentState();
    // Zero must leave unhashed, or unknown content would look unchanged.
    if (content == 0) return 0;
    const Rect r = rectTransform().rect();
    StateHash h;
    h.Add(content).Add(color).Add(stateTint_).Add(shownAlpha_).Add(r.x).Add(r.y).Add(r.width).Add(r.height);
    return h.value();
}

}  // namespace engine
