/*
 * Start gives each toggle in the list a listener that carries its index, and ToggleClicked turns
 * the index of a toggle that came on into levelDificculty.
 */
#include "game/ui/toggle_group_script.h"

#include "game/audio/sound_manager.h"
#include "game/core/game_state.h"

namespace game {

void ToggleGroupScript::Start() {
    const int32_t difficulty = GameState::Instance ? GameState::Instance->levelDificculty : 1;
    for (size_t i = 0; i < tg.size(); ++i) {
        engine::Toggle* toggle = tg[i].get();
        if (!toggle) continue;
        const auto index = static_cast<int32_t>(i);
        // The listener first, so that switching on the stored difficulty is heard like a click.
        toggle->onValueChanged.AddListener([this, index](bool) { ToggleClicked(index); });
        if (index == difficulty - 1) toggle->SetIsOn(true);
    }
}

void ToggleGroupScript::ToggleClicked(int32_t toggleNo) {
    if (toggleNo < 0 || static_cast<size_t>(toggleNo) >= tg.size()) return;
    engine::Toggle* toggle = tg[static_cast<size_t>(toggleNo)].get();
    // The listener also hears a toggle going off. When the choice moves from toggle 0 to toggle 2,
    // only toggle 2 gets past this line, and the difficulty becomes 3.
    if (!toggle || !toggle->isOn()) return;
    if (SoundManager::Instance) SoundManager::Instance->PlayStrak1();
    if (GameState::Instance) GameState::Instance->levelDificculty = toggleNo + 1;
}

}  // namespace game
