// Each game folder registers its own types; this is the list of folders.
#include "game/game.h"

#include "engine/automation/automation_hooks.h"
#include "engine/data/json_fields.h"
#include "game/audio/register_audio.h"
#include "game/autoplay/register_autoplay.h"
#include "game/balloons/register_balloons.h"
#include "game/core/game_state.h"
#include "game/core/register_core.h"
#include "game/effects/register_effects.h"
#include "game/files/register_files.h"
#include "game/input/register_input.h"
#include "game/parents/register_parents.h"
#include "game/task/register_task.h"
#include "game/ui/register_ui.h"
#include "game/visuals/register_visuals.h"

namespace game {

// A new component type belongs in its folder's register function; a new folder needs a line of its
// own here, or scene data cannot name its types.
void RegisterAll() {
    RegisterCoreTypes();
    RegisterTaskTypes();
    RegisterBalloonTypes();
    RegisterEffectTypes();
    RegisterAudioTypes();
    RegisterVisualTypes();
    RegisterTouchTypes();
    RegisterFileTypes();
    RegisterMenuTypes();
    RegisterParentsTypes();
    RegisterAutoplay();
    // The provider captures nothing and looks up GameState::Instance each time it is called, so it
    // can be set before any game state exists. Until then it reports an empty object.
    engine::Automation::SetStateProvider([]() -> nlohmann::json {
        if (!GameState::Instance) return nlohmann::json::object();
        return engine::DumpFields(*GameState::Instance);
    });
}

}  // namespace game
