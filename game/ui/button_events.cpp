/*
 * Turns a button's click into bus messages and locks the button until SetGUIfreeToClick reads the
 * interface flag again. GuiFreeToClick is the shared reading of that flag, used by the other
 * interface components too.
 */
#include "game/ui/button_events.h"

#include "engine/core/game_object.h"
#include "engine/messages/notification_bus.h"
#include "game/core/game_state.h"

namespace game {

bool GuiFreeToClick() { return !GameState::Instance || GameState::Instance->gUIfreeToClick; }

void ButtonEvents::Start() {
    engine::Bus().Register(this, "SetGUIfreeToClick");
    button = gameObject()->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener([this] { ClickEvent(); });
}

void ButtonEvents::ClickEvent() {
    // Locked before posting: a handler may post SetGUIfreeToClick, and locking afterwards would
    // undo that.
    if (button) button->interactable = false;
    // Loops over a copy, so a handler may change the list.
    for (const std::string& name : std::vector<std::string>(EventNamesOnClick)) engine::Bus().Post(this, name);
}

void ButtonEvents::SetGUIfreeToClick() {
    if (button) button->interactable = GuiFreeToClick();
}

void ButtonEvents::Fields(engine::FieldVisitor& f) {
    f("button", button);
    f("EventNamesOnClick", EventNamesOnClick);
}

void ButtonEvents::Operations(engine::OperationTable<ButtonEvents>& ops) {
    ops("ClickEvent", &ButtonEvents::ClickEvent);
    ops("SetGUIfreeToClick", &ButtonEvents::SetGUIfreeToClick);
}

}  // namespace game
