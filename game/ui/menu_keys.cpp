/*
 * Turns Escape and M into menu actions. Escape tries one step after another and stops at the first
 * that applies: close something open, press the back control, post "Back" outside the main menu,
 * ask the quit question, or quit outright when there is no question to ask. M goes through the
 * screen's toggle if there is one, else straight to the game state.
 */
#include "game/ui/menu_keys.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/messages/notification_bus.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_state.h"
#include "game/core/screen_controller.h"
#include "game/ui/menu_music.h"

namespace game {

void MenuKeys::Update() {
    if (engine::Input::GetKeyDown("Escape")) Escape();
    if (musicKey && engine::Input::GetKeyDown("M")) SwitchMusic();
}

// Closes at most one thing per call; true means the key press has been used up.
bool MenuKeys::CloseOpenPanel() {
    if (quitQuestion && quitQuestion->activeSelf()) {
        quitQuestion->SetActive(false);
        return true;
    }
    for (const ClosablePanel& p : panels) {
        if (!p.panel || !p.panel->activeInHierarchy()) continue;
        if (p.close.target && !p.close.operation.empty())
            p.close.Invoke(this, engine::Value());
        else
            p.panel->SetActive(false);
        return true;
    }
    return false;
}

void MenuKeys::Escape() {
    if (CloseOpenPanel()) return;
    if (escapeButton) {
        escapeButton->Press();  // a locked button stays locked for the key too
        return;
    }
    // Without a game state this is false, so Escape then posts "Back" instead of quitting.
    const bool mainMenu = GameState::Instance && GameState::Instance->enumScreenType == GlobalEnums::ScreenType::MainMenu;
    if (!mainMenu) {
        engine::Bus().Post(this, "Back");
        return;
    }
    if (quitQuestion) {
        if (SoundManager::Instance) SoundManager::Instance->PlayBalloonPop();
        quitQuestion->SetActive(true);
        return;
    }
    QuitGame();
}

void MenuKeys::QuitGame() {
    // From the main menu one screen up is the end of the game, stored first.
    if (ScreenController::Instance) ScreenController::Instance->ScreenUp();
}

void MenuKeys::StayInGame() {
    if (SoundManager::Instance) SoundManager::Instance->PlayBalloonPop();
    if (quitQuestion) quitQuestion->SetActive(false);
}

void MenuKeys::SwitchMusic() {
    if (musicToggle) {
        musicToggle->SetIsOn(!musicToggle->isOn());  // its bindings set the switch
        // Stop here: flipping the game state below as well would undo what the toggle's bindings
        // have just set.
        return;
    }
    if (GameState::Instance) GameState::Instance->playMusic = !GameState::Instance->playMusic;
    MenuMusic::Apply();
}

}  // namespace game
