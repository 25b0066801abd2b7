// The keyboard of a menu screen: Escape goes one screen back (in the main menu it asks to quit),
// M switches the music.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/toggle.h"

namespace game {

class MenuKeys final : public engine::Component {
    ENGINE_COMPONENT(MenuKeys)
public:
    // The screen's music switch, if it has one: M then flips it as a click would.
    engine::Ref<engine::Toggle> musicToggle;

    void Escape();
    void SwitchMusic();

    void Update() override;
    void Fields(engine::FieldVisitor& f) override { f("musicToggle", musicToggle); }
    static void Operations(engine::OperationTable<MenuKeys>& ops) {
        ops("Escape", &MenuKeys::Escape);
        ops("SwitchMusic", &MenuKeys::SwitchMusic);
    }
};

}  // namespace game
