/*
 * Holds an on/off state, shows it through the alpha of a mark graphic and keeps its group
 * informed. Clicks and callers end in Set, which switches the group's other toggles off before it
 * fires its own event. group_ is the group wanted, while registeredWith_ is the one that currently
 * lists this toggle; enabling and disabling keep the two in step.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() { SetGroup(group_.get()); }

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = registeredWith_.get()) g->Unregister(*this);
    // group_ stays, so OnEnable joins the same group again, at the end of its order.
    registeredWith_.reset();
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = registeredWith_.get(); old && old != group) old->Unregister(*this);
    group_ = group;
    registeredWith_.reset();
    // An inactive toggle only remembers its group and joins in OnEnable.
    if (!group || !isActiveAndEnabled()) return;
    // Set before Register, which may switch this toggle at once, and Set looks up the group here.
    registeredWith_ = group;
    group->Register(*this);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    // An unchanged state stops here, so the group's switching cannot go round in circles.
    if (on == isOn_) return;
    isOn_ = on;
    // The others go off first, so listeners hear "off" before the new "on".
    if (ToggleGroup* g = registeredWith_.get(); g && on) g->NotifyToggleOn(*this);
    ShowGraphic();
    // notify silences only this toggle; others that the group switched off have already fired.
    if (notify) onValueChanged.Invoke(this, isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ToggleGroup* g = registeredWith_.get();
    // Only clicks are refused; SetIsOn(false) from code still switches it off.
    if (isOn_ && g && !g->allowSwitchOff) return;  // the group's last one on stays on
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.get()) mark->SetShownAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    ShowGraphic();
}

void Toggle::Fields(FieldVisitor& f) {
    Selectable::Fields(f);
    f("isOn", isOn_);
    f("graphic", graphic);
    f("group", group_);
    f("onValueChanged", onValueChanged.bindings);
}

void Toggle::Operations(OperationTable<Toggle>& ops) { ops("SetIsOn", &Toggle::SetIsOn); }

}  // namespace engine
