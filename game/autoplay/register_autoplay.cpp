#include "game/autoplay/register_autoplay.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/runtime/runtime.h"
#include "game/autoplay/auto_player.h"
#include "game/autoplay/menu_player.h"
#include "game/autoplay/task_level_player.h"

namespace game {

void RegisterAutoplay() {
    RegisterMenuPlayers();
    RegisterTaskLevelPlayer();
    engine::Runtime::AddInstaller("autoplay", engine::InstallOrder::kAutomation, [](engine::Runtime& rt) {
        if (!rt.options().autoplay) return;
        AutoPlaySettings settings;
        settings.rightAnswerChance = rt.options().autoplayRight;
        // The runtime has seeded the engine's generator from --seed (or the clock) by now; the
        // player's own stream is derived from it without drawing from it.
        settings.seed = engine::Random::CurrentSeed() ^ 0x9E3779B97F4A7C15ull;
        rt.world().System<AutoPlayer>().Configure(rt.world(), settings);
    });
}

}  // namespace game
