/*
 * Fits a root canvas to the screen and keeps enabled canvases registered with the world's
 * UiSystem. Layout sets the rectangle in canvas units and scales it back up to pixels; a nested
 * canvas returns early and keeps its own rectangle.
 */
#include "engine/ui/canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

#include <cmath>

namespace engine {

void Canvas::Awake() { RequireRectTransform(*gameObject()); }

void Canvas::OnEnable() { World::Current().System<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
    // Unlike in OnEnable, a world without a UiSystem is accepted here and there is nothing to
    // remove.
    if (auto* system = World::Current().FindSystem<UiSystem>()) system->RemoveCanvas(*this);
}

float Canvas::scaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return scaler ? scaler->ScaleFor(screen) : 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent()) {
        // Doesn't stop at the first match, so the topmost canvas wins.
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    }
    return root;
}

RectTransform& Canvas::rectTransform() const { return RequireRectTransform(*gameObject()); }

void Canvas::Layout() {
    if (!isRootCanvas()) return;
    RectTransform& rt = rectTransform();
    const float s = scaleFactor();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    // On a 1920 by 1080 screen with s = 1.5 the canvas is 1280 by 720 units, which the scale below
    // brings back to full size.
    rt.sizeDelta = {w / s, h / s};
    Transform& t = transform();
    t.SetPosition({w / 2, h / 2, t.position().z});
    const Transform* parent = t.parent();
    const Vec3 ps = parent ? parent->lossyScale() : Vec3::One();
    // A parent scale near 0 leaves the value undivided, which avoids an infinite scale.
    auto divide = [](float a, float b) { return std::fabs(b) < 1e-6f ? a : a / b; };
    // Cancels the parent's scale: with s = 1.5 and a parent at 2, the local scale is 0.75.
    t.SetLocalScale({divide(s, ps.x), divide(s, ps.y), 1});
    rt.SetAnchoredPosition(t.localPosition().xy());
}

void Canvas::ForceUpdateCanvases() {
    if (auto* system = World::Current().FindSystem<UiSystem>()) system->LayoutAll();
}

void Canvas::Fields(FieldVisitor& f) { f("sortingOrder", sortingOrder); }

}  // namespace engine
