// The music toggle of a menu: "on" means the music is paused (its check mark crosses out the
// note). When the scene starts it shows the stored switch without firing, and holds the
// toggle's dancing note still if the music is off (later changes reach the note as
// "MusicPaused" from the menu).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/toggle.h"
#include "game/audio/animated_gifsimulator.h"

namespace game {

class MusicSwitch final : public engine::Component {
    ENGINE_COMPONENT(MusicSwitch)
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<AnimatedGifsimulator> note;  // optional

    void Start() override;
    void Fields(engine::FieldVisitor& f) override {
        f("toggle", toggle);
        f("note", note);
    }
};

}  // namespace game
