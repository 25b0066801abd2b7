// Starts the folder manager when its scene starts. It draws nothing.
#pragma once

#include "engine/core/component.h"

namespace game {

class FileGUI final : public engine::Component {
    ENGINE_COMPONENT(FileGUI)
public:
    void Start() override;
    void OnGUI() override {}
};

}  // namespace game
