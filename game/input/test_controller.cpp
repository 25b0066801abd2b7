/*
 * Works as a one-shot trigger: Update consumes the flag and asks the Spawner for one copy.
 */
#include "game/input/test_controller.h"

#include "engine/core/log.h"
#include "game/input/spawner.h"

namespace game {

void TestController::Update() {
    if (!firsUp) return;
    // Cleared before the lookup, so a missing Spawner costs one warning, not one per frame.
    firsUp = false;
    engine::Log::Info("TestController: spawning one enemy");
    Spawner* spawner = spawn ? spawn->GetComponent<Spawner>() : nullptr;
    if (!spawner) {
        engine::Log::Warning("TestController on " + gameObject()->path() + " has no Spawner to call");
        return;
    }
    spawner->SpawnEnemy();
}

}  // namespace game
