// A small holder that makes itself on first request and survives scene loads.
#pragma once

#include "engine/core/component.h"

#include <string>

namespace game {

class GUIStateManager final : public engine::Component {
    ENGINE_COMPONENT(GUIStateManager)
public:
    std::string ActiveLetter;
    inline static engine::Ref<GUIStateManager> instance;

    static bool isActive() { return static_cast<bool>(instance); }
    // The recorded one, else one found in the loaded scenes, else a new one on "_gamemanager".
    static GUIStateManager* Instance();

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override { f("ActiveLetter", ActiveLetter); }
};

}  // namespace game
