/*
 * Keeps the entries' visibility and the interface lock in step with the panel's slide, driven by
 * MoveStarted and MoveEnded, which must come in pairs.
 */
#include "game/ui/drop_down_panel.h"

#include "engine/core/game_object.h"
#include "engine/messages/notification_bus.h"

namespace game {

void DropDownPanel::Start() {
    if (entries) entries->SetActive(false);
}

bool DropDownPanel::isOpen() const { return !moving_ && entries && entries->activeSelf(); }

void DropDownPanel::MoveStarted() {
    moving_ = true;
    if (entries) entries->SetActive(true);
    // False locks the listening panels; the bare message in MoveEnded makes them read the flag
    // again.
    engine::Bus().Post(this, "SetGUIfreeToClick", engine::Value(false));
}

void DropDownPanel::MoveEnded(bool down) {
    moving_ = false;
    if (entries) entries->SetActive(down);
    engine::Bus().Post(this, "SetGUIfreeToClick");
}

void DropDownPanel::Close() {
    if (isOpen()) engine::Bus().Post(this, "ScrollMenuToNormal");
}

}  // namespace game
