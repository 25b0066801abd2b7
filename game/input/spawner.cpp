/*
 * Leaves the copying to the engine's Instantiate, with position and rotation read at the moment of
 * the call.
 */
#include "game/input/spawner.h"

#include "engine/core/game_object.h"
#include "engine/data/instantiate.h"

namespace game {

engine::GameObject* Spawner::SpawnEnemy() {
    return engine::Instantiate(VirusObj, transform().position(), transform().rotation());
}

}  // namespace game
