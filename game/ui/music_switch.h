// The music toggle of a menu: "on" means the music is paused (its check mark crosses out the
// note). When the scene starts it shows the stored switch without firing.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/toggle.h"

namespace game {

class MusicSwitch final : public engine::Component {
    ENGINE_COMPONENT(MusicSwitch)
public:
    engine::Ref<engine::Toggle> toggle;

    void Start() override;
    void Fields(engine::FieldVisitor& f) override { f("toggle", toggle); }
};

}  // namespace game
