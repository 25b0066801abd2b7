/*
 * Start finds the slider on its own object and shows the stored difficulty; later changes reach
 * ListenerMethod, which writes them to the game state.
 */
#include "game/ui/slider_script.h"

#include "engine/core/game_object.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_state.h"

namespace game {

void SliderScript::Start() {
    slider = gameObject()->GetComponent<engine::Slider>();
    if (!slider) return;
    if (GameState::Instance) slider->SetValue(static_cast<float>(GameState::Instance->levelDificculty));
    // Added after SetValue, so showing the stored difficulty neither clicks nor saves.
    slider->onValueChanged.AddListener([this](float value) { ListenerMethod(value); });
}

void SliderScript::ListenerMethod(float value) {
    if (SoundManager::Instance) SoundManager::Instance->PlayStrak1();
    if (!GameState::Instance) return;
    GameState::Instance->levelDificculty = static_cast<int32_t>(value);  // truncated: 2.7 is 2
    GameState::Instance->SaveGameState();
}

}  // namespace game
