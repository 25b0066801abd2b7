/*
 * Finds or creates the one GUIStateManager and remembers it for later calls.
 */
#include "game/ui/gui_state_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace game {

GUIStateManager* GUIStateManager::Instance() {
    if (!instance) instance = engine::World::Current().FindObjectOfType<GUIStateManager>();
    if (!instance) {
        engine::World& world = engine::World::Current();
        engine::GameObject* holder = world.CreateObject("_gamemanager");
        // Without this the new holder would go with its scene.
        world.DontDestroyOnLoad(holder);
        instance = holder->AddComponent<GUIStateManager>();
    }
    return instance.get();
}

void GUIStateManager::OnDestroy() {
    // A duplicate being destroyed must not clear the recorded one.
    if (instance.get() == this) instance = nullptr;
}

}  // namespace game
