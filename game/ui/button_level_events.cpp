/*
 * Start hooks ClickEvent to the button on the same object and registers for the unlock message. A
 * click then posts the names in order, and only the screen-change name carries the level number.
 */
#include "game/ui/button_level_events.h"

#include "engine/core/game_object.h"
#include "engine/messages/notification_bus.h"
#include "game/ui/button_events.h"

#include <cctype>

namespace game {

namespace {
// Whole names only: "SCREENTOTASK" matches, while "ScreenToTask2" has 13 characters against 12 and
// fails on length. kName must stay in lower case, since only the other side is lowered.
bool IsScreenToTask(const std::string& name) {
    static const std::string kName = "screentotask";
    if (name.size() != kName.size()) return false;
    // The cast matters: tolower is undefined for a negative char.
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != kName[i]) return false;
    return true;
}
}  // namespace

void ButtonLevelEvents::Start() {
    engine::Bus().Register(this, "SetGUIfreeToClick");
    button = gameObject()->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener([this] { ClickEvent(); });
}

void ButtonLevelEvents::ClickEvent() {
    if (EnumLevelName == GlobalEnums::EnumLevelName::Empty) return;
    const int32_t level = static_cast<int32_t>(EnumLevelName);
    // A copy, so that handlers may change the list during the loop.
    for (const std::string& name : std::vector<std::string>(EventNamesOnClick)) {
        if (IsScreenToTask(name))
            engine::Bus().Post(this, name, engine::Value(level));
        else
            engine::Bus().Post(this, name);
    }
}

void ButtonLevelEvents::SetGUIfreeToClick() {
    if (button) button->interactable = GuiFreeToClick();
}

void ButtonLevelEvents::Fields(engine::FieldVisitor& f) {
    f("EnumLevelName", EnumLevelName);
    f("button", button);
    f("EventNamesOnClick", EventNamesOnClick);
}

void ButtonLevelEvents::Operations(engine::OperationTable<ButtonLevelEvents>& ops) {
    ops("ClickEvent", &ButtonLevelEvents::ClickEvent);
    ops("SetGUIfreeToClick", &ButtonLevelEvents::SetGUIfreeToClick);
}

}  // namespace game
