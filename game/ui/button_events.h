// Gives a button the game's behaviour: a click locks the button and posts its list of message
// names, in order, without payload. The button opens again only when somebody posts
// "SetGUIfreeToClick" (or its scene is loaded anew), so a child cannot start a screen change twice.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/button.h"

#include <string>
#include <vector>

namespace game {

class ButtonEvents final : public engine::Component {
    ENGINE_COMPONENT(ButtonEvents)
public:
    engine::Ref<engine::Button> button;
    std::vector<std::string> EventNamesOnClick;

    void ClickEvent();
    void SetGUIfreeToClick();

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<ButtonEvents>& ops);
};

// The game state's interface flag (true when there is no game state).
bool GuiFreeToClick();

}  // namespace game
