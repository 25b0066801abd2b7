/*
 * Start takes the toggle from its own object, replacing any set in the scene, and sends its value
 * changes to ChangeValue, which plays the clicks.
 */
#include "game/ui/toggle_events.h"

#include "engine/core/game_object.h"
#include "game/audio/sound_manager.h"

namespace game {

void ToggleEvents::Start() {
    toggle = gameObject()->GetComponent<engine::Toggle>();
    if (toggle) toggle->onValueChanged.AddListener([this](bool on) { ChangeValue(on); });
}

void ToggleEvents::ChangeValue(bool IsChecked) {
    if (!SoundManager::Instance) return;
    SoundManager::Instance->PlayStrak1();
    if (IsChecked) SoundManager::Instance->PlayStrak1();
}

}  // namespace game
