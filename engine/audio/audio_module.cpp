/*
 * Registers the audio loader and components, and picks the backend of a world. InstallAudio can be
 * called again on the same world, since it replaces whatever backend was set.
 */
#include "engine/audio/audio_module.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_queue.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"

namespace engine {

void RegisterAudioTypes() {
    Assets::RegisterLoader<AudioClip>(&AudioClip::Load);
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<AudioQueue>();
}

void InstallAudio(World& world, bool silent) {
    AudioSystem& audio = world.System<AudioSystem>();
    // The device a previous backend holds is closed first, so that it can be opened again.
    audio.SetBackend(std::make_unique<SilentAudioBackend>());
    std::unique_ptr<AudioBackend> backend;
    if (!silent) backend = MixerAudioBackend::Open();
    // Reached with no backend either because silence was asked for or because Open gave none, so
    // SetBackend below receives a real object in both cases.
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    audio.SetBackend(std::move(backend));
}

}  // namespace engine
