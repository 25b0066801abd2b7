// The menu music: it plays (on the sound manager's music source) while a menu is shown, heard
// only while the game state's music switch is on, and stops when the game goes into a level,
// which has music of its own.
#pragma once

#include "engine/core/component.h"

namespace game {

class MenuMusic final : public engine::Component {
    ENGINE_COMPONENT(MenuMusic)
public:
    // Starts the menu music if it is not playing and mutes it or not by the music switch.
    static void Apply();

    void Start() override { Apply(); }
    void OnDestroy() override;
};

}  // namespace game
