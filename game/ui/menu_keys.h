// The keyboard of a screen. Escape closes what is open first (the quit question, then any of the
// screen's panels); then it does what the screen's back control does, or, in the main menu, asks
// whether to quit (Escape again or "no" stays, "yes" quits). M switches the music.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

#include <vector>

namespace game {

class MenuKeys final : public engine::Component {
    ENGINE_COMPONENT(MenuKeys)
public:
    // The screen's music switch, if it has one: M then flips it as a click would.
    engine::Ref<engine::Toggle> musicToggle;
    // False where M must not touch the music (a level plays its own).
    bool musicKey = true;
    // Escape presses this control, if set (the level's back button).
    engine::Ref<engine::Button> escapeButton;
    // Panels that Escape closes, in this order, before anything else happens.
    std::vector<engine::Ref<engine::GameObject>> panels;
    // The main menu's "Quit?" question, hidden until Escape asks it.
    engine::Ref<engine::GameObject> quitQuestion;

    void Escape();
    void SwitchMusic();
    void QuitGame();
    void StayInGame();

    void Update() override;
    void Fields(engine::FieldVisitor& f) override {
        f("musicToggle", musicToggle);
        f("musicKey", musicKey);
        f("escapeButton", escapeButton);
        f("panels", panels);
        f("quitQuestion", quitQuestion);
    }
    static void Operations(engine::OperationTable<MenuKeys>& ops) {
        ops("Escape", &MenuKeys::Escape);
        ops("SwitchMusic", &MenuKeys::SwitchMusic);
        ops("QuitGame", &MenuKeys::QuitGame);
        ops("StayInGame", &MenuKeys::StayInGame);
    }

private:
    bool CloseOpenPanel();
};

}  // namespace game
