#include "game/core/loader.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/instantiate.h"

namespace game {

// The order matters: the game state exists (settings and language set) before the sound
// manager is made, and so on down the list.
void Loader::Awake() {
    if (!ManagerRecords::Get(ManagerKind::GameState)) InstantiateGameStateManager();
    if (!ManagerRecords::Get(ManagerKind::SoundManager)) InstantiateSoundManagerManager();
    if (!ManagerRecords::Get(ManagerKind::ScreenController)) InstantiateScreenControllerManager();
    if (!ManagerRecords::Get(ManagerKind::SpecialEffectsHelper)) InstantiateSpeccialEffectsHelper();
    if (!ManagerRecords::Get(ManagerKind::AddController)) InstantiateAddController();
}

void Loader::InstantiateGameStateManager() { Make(gameStateManager, ManagerKind::GameState); }
void Loader::InstantiateSoundManagerManager() { Make(soundManager, ManagerKind::SoundManager); }
void Loader::InstantiateScreenControllerManager() { Make(screenControllerManager, ManagerKind::ScreenController); }
void Loader::InstantiateSpeccialEffectsHelper() { Make(specialEffectsHelper, ManagerKind::SpecialEffectsHelper); }
void Loader::InstantiateAddController() { Make(addController, ManagerKind::AddController); }

void Loader::Make(const engine::AssetRef<engine::Prefab>& prefab, ManagerKind kind) {
    // A missing template is a fault of the scene data: say which one, and go on with the others.
    if (!prefab) {
        engine::Log::Error(std::string("Loader on ") + gameObject()->path() + " has no template for the " +
                           ManagerName(kind) + (prefab.path().empty() ? "" : " (" + prefab.path() + " did not load)"));
        return;
    }
    engine::Instantiate(prefab, transform().position(), 0.0f);
    if (!ManagerRecords::Get(kind))
        engine::Log::Error("template " + prefab.path() + " made no " + ManagerName(kind));
}

void Loader::Operations(engine::OperationTable<Loader>& ops) {
    ops("InstantiateGameStateManager", &Loader::InstantiateGameStateManager);
    ops("InstantiateSoundManagerManager", &Loader::InstantiateSoundManagerManager);
    ops("InstantiateScreenControllerManager", &Loader::InstantiateScreenControllerManager);
    ops("InstantiateSpeccialEffectsHelper", &Loader::InstantiateSpeccialEffectsHelper);
    ops("InstantiateAddController", &Loader::InstantiateAddController);
}

}  // namespace game
