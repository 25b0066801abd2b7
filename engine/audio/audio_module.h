// Setting up the audio module: the asset loader and component type, and the backend a world uses.
#pragma once

namespace engine {

class World;

// Registers the AudioClip loader (WAV, Ogg/Vorbis) and the AudioSource component type.
void RegisterAudioTypes();

// Gives the world its sound backend: the silent one, or the sound device through SDL2_mixer
// (falling back to SDL's dummy driver, and to silence with a warning if no driver opens).
void InstallAudio(World& world, bool silent);

}  // namespace engine
