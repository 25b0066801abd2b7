// A level button: posts its list of names, attaching the level it stands for to the name
// "ScreenToTask" (in any letter case). A button that stands for no level posts nothing. It does
// not lock itself on a click.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "game/core/global_enums.h"

#include <string>
#include <vector>

namespace game {

class ButtonLevelEvents final : public engine::Component {
    ENGINE_COMPONENT(ButtonLevelEvents)
public:
    GlobalEnums::EnumLevelName EnumLevelName = GlobalEnums::EnumLevelName::Empty;
    engine::Ref<engine::Button> button;
    std::vector<std::string> EventNamesOnClick;

    void ClickEvent();
    void SetGUIfreeToClick();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<ButtonLevelEvents>& ops);
};

}  // namespace game
