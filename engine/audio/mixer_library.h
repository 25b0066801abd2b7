// Where the sound device backend finds SDL2_mixer: the functions it calls, in one table.
//
// In the usual Linux build the mixer is not linked to the game. Its chain of decoders,
// synthesisers and sound-server clients is fourteen more libraries for the loader at every launch
// (several milliseconds before the first picture), and a run with nothing to hear never needs
// them. The table is filled when the first sound is to be heard, from the library the build found,
// opened by its soname. A build with SKYSUMS_OPEN_MIXER_AT_FIRST_SOUND off (the web build, other
// platforms) links the mixer and fills the table from it.
//
// Only engine/audio's sources and their tests include this (it brings in SDL_mixer.h).
#pragma once

#include "engine/base/status.h"

#include <SDL_mixer.h>

#include <string>

namespace engine {

// Every function the backend calls, by its name without the "Mix_" prefix. A function added here
// is looked up by its full name when the library is opened.
#define SKYSUMS_MIXER_FUNCTIONS(X)                                                            \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels) X(LoadWAV)    \
    X(QuickLoad_RAW) X(FreeChunk) X(PlayChannel) X(HaltChannel) X(Playing) X(Volume) X(Pause) \
    X(Resume) X(LoadMUS) X(FreeMusic) X(FadeInMusicPos) X(HaltMusic) X(VolumeMusic)           \
    X(PauseMusic) X(ResumeMusic) X(PlayingMusic) X(PausedMusic)

struct MixerFunctions {
#define SKYSUMS_MIXER_SLOT(name) decltype(&::Mix_##name) name = nullptr;
    SKYSUMS_MIXER_FUNCTIONS(SKYSUMS_MIXER_SLOT)
#undef SKYSUMS_MIXER_SLOT
};

// The soname the build found, opened at the first sound; nullptr in a build linked to the mixer.
const char* MixerSoname();

// Opens `soname` and looks every function of the table up. On failure the error names the
// library and what failed: that it could not be opened (and why), or each function it lacks.
// A library that opened stays loaded for the rest of the run.
Result<MixerFunctions> OpenMixerLibrary(const std::string& soname);

// The table the backend calls through: the linked mixer's, or that of `soname` (empty: the one
// the build found) opened on the first call. Each soname is tried once a run; if it fails, that
// is logged once, as a warning naming the library, and every later call gives nullptr too.
const MixerFunctions* Mixer(const std::string& soname = {});

}  // namespace engine
