/*
 * Start shows the inverse of playMusic on the toggle and the note; without a game state both stay
 * as they are.
 */
#include "game/ui/music_switch.h"

#include "engine/core/game_object.h"
#include "game/core/game_state.h"

namespace game {

void MusicSwitch::Start() {
    if (!toggle) toggle = gameObject()->GetComponent<engine::Toggle>();
    if (toggle && GameState::Instance) toggle->SetIsOnWithoutNotify(!GameState::Instance->playMusic);
    if (note && GameState::Instance) note->muted = !GameState::Instance->playMusic;
}

}  // namespace game
