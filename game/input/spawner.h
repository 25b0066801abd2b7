// Makes a copy of its enemy template where it stands, turned as it is turned.
#pragma once

#include "engine/core/component.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"

namespace engine {
class GameObject;
}

namespace game {

class Spawner final : public engine::Component {
    ENGINE_COMPONENT(Spawner)
public:
    engine::AssetRef<engine::Prefab> VirusObj;

    // The copy, or null (with an error in the log) when there is no template.
    engine::GameObject* SpawnEnemy();

    void Fields(engine::FieldVisitor& f) override { f("VirusObj", VirusObj); }
    static void Operations(engine::OperationTable<Spawner>& ops) { ops("SpawnEnemy", &Spawner::SpawnEnemy); }
};

}  // namespace game
