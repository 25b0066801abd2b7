/*
 * Hands out a table of SDL_mixer function pointers, taken from the linked library or from one
 * opened at run time. Mixer() is the way in: it answers from the linked table or from a cache
 * keyed by soname, and on a name's first request calls OpenMixerLibrary() and keeps the outcome.
 * The tables it returns live in function-local statics, so a pointer stays good across later
 * calls.
 */
#include "engine/audio/mixer_library.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <map>
#include <memory>

namespace engine {
namespace {

#ifndef SKYSUMS_MIXER_SONAME
MixerFunctions LinkedMixer() {
    MixerFunctions linked;
#define SKYSUMS_MIXER_LINKED(name) linked.name = &::Mix_##name;
    SKYSUMS_MIXER_FUNCTIONS(SKYSUMS_MIXER_LINKED)
#undef SKYSUMS_MIXER_LINKED
    return linked;
}
#endif

}  // namespace

const char* MixerSoname() {
#ifdef SKYSUMS_MIXER_SONAME
    return SKYSUMS_MIXER_SONAME;
#else
    return nullptr;
#endif
}

Result<MixerFunctions> OpenMixerLibrary(const std::string& soname) {
    void* library = SDL_LoadObject(soname.c_str());
    if (!library) {
        std::string why = SDL_GetError();
        const std::string repeated = "Failed loading " + soname + ": ";  // SDL's own prefix
        // Without this the message would name the soname twice: "Failed loading x.so: not found"
        // is cut to "not found".
        if (why.rfind(repeated, 0) == 0) why.erase(0, repeated.size());
        return Status::Error("cannot open the sound library " + soname + " (" + why + ")");
    }
    MixerFunctions found;
    std::string missing;
    // SDL_LoadFunction gives a void*; POSIX guarantees it converts back to the function's type.
#define SKYSUMS_MIXER_LOOK_UP(name)                                                                  \
    found.name = reinterpret_cast<decltype(found.name)>(SDL_LoadFunction(library, "Mix_" #name)); \
    if (!found.name) missing += std::string(missing.empty() ? "" : ", ") + "Mix_" #name;
    SKYSUMS_MIXER_FUNCTIONS(SKYSUMS_MIXER_LOOK_UP)
#undef SKYSUMS_MIXER_LOOK_UP
    if (!missing.empty()) {
        SDL_UnloadObject(library);
        return Status::Error("the sound library " + soname + " lacks " + missing);
    }
    // Never unloaded: the mixer's decoders and the sound servers' clients may keep threads.
    return found;
}

const MixerFunctions* Mixer(const std::string& soname) {
#ifndef SKYSUMS_MIXER_SONAME
    static const MixerFunctions linked = LinkedMixer();
    if (soname.empty()) return &linked;
#endif
    static std::map<std::string, std::unique_ptr<MixerFunctions>> opened;  // nullptr: it failed
    // MixerSoname() is nullptr in a linked build, and a std::string must not be built from that;
    // the early return above keeps an empty soname from getting here.
    const std::string name = soname.empty() ? MixerSoname() : soname;
    auto it = opened.find(name);
    if (it != opened.end()) return it->second.get();
    Result<MixerFunctions> library = OpenMixerLibrary(name);
    if (!library) Log::Warning(library.error() + ": sounds are silent");
    // operator[] adds a null entry whether or not the library opened, so a failure is remembered
    // too.
    auto& kept = opened[name];
    if (library) kept = std::make_unique<MixerFunctions>(*library);
    return kept.get();
}

}  // namespace engine
