#include "game/ui/menu_keys.h"

#include "engine/input/input.h"
#include "engine/messages/notification_bus.h"
#include "game/core/game_state.h"
#include "game/core/screen_controller.h"
#include "game/ui/menu_music.h"

namespace game {

void MenuKeys::Update() {
    if (engine::Input::GetKeyDown("Escape")) Escape();
    if (engine::Input::GetKeyDown("M")) SwitchMusic();
}

void MenuKeys::Escape() {
    const bool mainMenu = GameState::Instance && GameState::Instance->enumScreenType == GlobalEnums::ScreenType::MainMenu;
    if (mainMenu && ScreenController::Instance)
        ScreenController::Instance->ScreenUp();
    else
        engine::Bus().Post(this, "Back");
}

void MenuKeys::SwitchMusic() {
    if (musicToggle) {
        musicToggle->SetIsOn(!musicToggle->isOn());  // its bindings set the switch
        return;
    }
    if (GameState::Instance) GameState::Instance->playMusic = !GameState::Instance->playMusic;
    MenuMusic::Apply();
}

}  // namespace game
