/*
 * Tracks whether a control is held down and turns that, together with its interactable state, into
 * a tint on a graphic and a draw scale. Pointer events only set pressed_; RefreshVisual works the
 * tint out anew from the current state, on LateUpdate and on disabling. A press therefore shows
 * its tint at the next refresh, not at the event itself.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

Color Scaled(Color c, float multiplier) {
    return {c.r * multiplier, c.g * multiplier, c.b * multiplier, c.a * multiplier};
}

}  // namespace

void Selectable::Awake() {
    RequireRectTransform(*gameObject());
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Effective(*gameObject()).interactable;
}

Selectable::VisualState Selectable::visualState() const {
    // Disabled outranks pressed_: a control locked while held looks disabled, although isPressed()
    // stays true until the pointer lifts or the control is disabled.
    if (!IsInteractable()) return VisualState::Disabled;
    return pressed_ ? VisualState::Pressed : VisualState::Normal;
}

// Pressed is asked first: the group walk of IsInteractable runs only under a finger.
float Selectable::drawScale() const { return pressed_ && IsInteractable() ? pressedScale : 1.0f; }

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }

void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::OnDisable() {
    // Without this reset a control disabled while held would come back looking pressed.
    pressed_ = false;
    RefreshVisual();
}

void Selectable::LateUpdate() { RefreshVisual(); }

void Selectable::RefreshVisual() {
    Graphic* graphic = targetGraphic.get();
    if (!graphic) return;
    if (transition != Transition::ColorTint) {
        // White takes off a tint left by an earlier ColorTint.
        graphic->SetStateTint(Color::White());
        return;
    }
    Color tint = colors.normalColor;
    switch (visualState()) {
        case VisualState::Normal: tint = colors.normalColor; break;
        case VisualState::Pressed: tint = colors.pressedColor; break;
        case VisualState::Disabled: tint = colors.disabledColor; break;
    }
    graphic->SetStateTint(Scaled(tint, colors.colorMultiplier));
}

void Selectable::Fields(FieldVisitor& f) {
    f("interactable", interactable);
    f("transition", transition);
    f("targetGraphic", targetGraphic);
    f("colors", colors);
    f("pressedScale", pressedScale);
}

}  // namespace engine
