// The keyboard of a screen. Escape closes what is open first (the quit question, then any of the
// screen's panels); then it does what the screen's back control does, or, in the main menu, asks
// whether to quit (Escape again or "no" stays, "yes" quits). M switches the music.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/operation_binding.h"
#include "engine/ui/toggle.h"

#include <vector>

namespace game {

// A panel Escape closes while it shows: by its own close operation when it has one (a panel
// with state of its own, such as a gate), else by hiding it.
struct ClosablePanel {
    engine::Ref<engine::GameObject> panel;
    engine::OperationBinding close;

    void Fields(engine::FieldVisitor& f) {
        f("panel", panel);
        f("close", close);
    }
};

class MenuKeys final : public engine::Component {
    ENGINE_COMPONENT(MenuKeys)
public:
    // The screen's music switch, if it has one: M then flips it as a click would.
    engine::Ref<engine::Toggle> musicToggle;
    // False where M must not touch the music (a level plays its own).
    bool musicKey = true;
    // Escape presses this control, if set (the level's back button).
    engine::Ref<engine::Button> escapeButton;
    // Panels that Escape closes, the first open one of this list, before anything else happens.
    std::vector<ClosablePanel> panels;
    // The main menu's "Quit?" question, hidden until Escape asks it.
    engine::Ref<engine::GameObject> quitQuestion;

    void Escape();
    void SwitchMusic();
    void QuitGame();
    void StayInGame();

    void Update() override;
    // It answers key presses: nothing is timed.
    std::optional<double> SecondsUntilDue() const override { return engine::kNeverDue; }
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
