// Placed in the first scene (and any scene that may be first): when it is created it makes each
// persistent manager that does not exist yet from its template, in a fixed order, each at the
// Loader's position. Every manager's own creation step runs before the next one is made.
#pragma once

#include "engine/core/component.h"
#include "engine/data/prefab.h"
#include "game/core/single_instance.h"

namespace game {

class Loader final : public engine::Component {
    ENGINE_COMPONENT(Loader)
public:
    engine::AssetRef<engine::Prefab> gameStateManager;
    engine::AssetRef<engine::Prefab> soundManager;
    engine::AssetRef<engine::Prefab> screenControllerManager;
    engine::AssetRef<engine::Prefab> specialEffectsHelper;
    engine::AssetRef<engine::Prefab> addController;

    void InstantiateGameStateManager();
    void InstantiateSoundManagerManager();
    void InstantiateScreenControllerManager();
    void InstantiateSpeccialEffectsHelper();
    void InstantiateAddController();

    void Awake() override;
    void Fields(engine::FieldVisitor& f) override {
        f("gameStateManager", gameStateManager);
        f("soundManager", soundManager);
        f("screenControllerManager", screenControllerManager);
        f("specialEffectsHelper", specialEffectsHelper);
        f("addController", addController);
    }
    static void Operations(engine::OperationTable<Loader>& ops);

private:
    void Make(const engine::AssetRef<engine::Prefab>& prefab, ManagerKind kind);
};

}  // namespace game
