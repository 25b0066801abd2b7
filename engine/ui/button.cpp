/*
 * Turns a pointer click or a direct call of Press into onClick, unless the button is inactive,
 * disabled or not interactable.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke(this);
}

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("onClick", onClick.bindings);
}

void Button::Operations(OperationTable<Button>& ops) { ops("Press", &Button::Press); }

}  // namespace engine
