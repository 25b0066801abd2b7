/*
 * Keeps the list of joined toggles and enforces how many of them are on. Toggles add and remove
 * themselves and report when they turn on; the group answers by calling SetIsOn on the others,
 * which fires their events. Loops over toggles() walk a copy, so a listener that makes a toggle
 * join or leave does not disturb them.
 */
#include "engine/ui/toggle_group.h"

#include "engine/ui/toggle.h"

#include <algorithm>

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_) {
        if (Toggle* toggle = t.get()) out.push_back(toggle);
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff() {
    const bool allowed = allowSwitchOff;
    // A toggle joining from a listener meanwhile would otherwise make EnsureValidState turn the
    // first one on again.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->SetIsOn(false);
    allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
    const bool known = std::any_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& t) { return t.get() == &toggle; });
    if (!known) toggles_.emplace_back(&toggle);
    // Before Start the list may be incomplete. If A is off and B on, checking as soon as A joins
    // would turn A on, and B would then be turned off when it joins, losing the saved choice.
    if (started_) EnsureValidState();
}

void ToggleGroup::Unregister(Toggle& toggle) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; }),
                   toggles_.end());
    // No re-check here: when a screen closes its toggles leave one after another, and turning the
    // next one on each time would fire their listeners and overwrite the choice they stand for.
}

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    for (Toggle* t : toggles()) {
        if (t != &on) t->SetIsOn(false);
    }
}

void ToggleGroup::EnsureValidState() {
    // Dead references go first, so a list that is not empty has a live front.
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return !t; }),
                   toggles_.end());
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff && !toggles_.empty()) toggles().front()->SetIsOn(true);
        return;
    }
    // The earliest to join wins: a toggle that joins while on is switched off if an earlier one is
    // on.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::Start() {
    started_ = true;
    EnsureValidState();
}

void ToggleGroup::Fields(FieldVisitor& f) { f("allowSwitchOff", allowSwitchOff); }

}  // namespace engine
