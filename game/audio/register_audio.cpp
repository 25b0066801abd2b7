/*
 * Adds both audio component types to the engine's registry; another type of this folder would get
 * its line here.
 */
#include "game/audio/register_audio.h"

#include "engine/core/component_type.h"
#include "game/audio/animated_gifsimulator.h"
#include "game/audio/sound_manager.h"

namespace game {

void RegisterAudioTypes() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<SoundManager>();
    ComponentRegistry::Register<AnimatedGifsimulator>();
}

}  // namespace game
