// What makes the sound. Audio sources keep the playing state themselves, from clip lengths and
// game time; a backend only turns voices on and off, so every backend reports the same state.
#pragma once

#include "engine/core/time.h"

#include <cstdint>
#include <optional>

namespace engine {

class AudioClip;

// One sounding instance of a clip: a source's main clip or one of its one-shots.
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    // Starts `clip` at `offset` seconds into it. A looping voice goes on until stopped.
    virtual void Start(VoiceId voice, const AudioClip& clip, float volume, bool loop, double offset) = 0;
    // Stopping a voice that already ended (or was never started) does nothing.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // Once per frame, after the sources have updated.
    virtual void Update() {}
    // Real seconds until Update next has something timed to do (see WorldSystem::SecondsUntilDue).
    virtual std::optional<double> SecondsUntilDue() const { return kNeverDue; }
    // The world has gone to another scene: let go of what only the old one needed.
    virtual void SceneChanged() {}
    // Voices started and not yet stopped (or, with a device, still sounding): for inspection.
    virtual int liveVoices() const = 0;
};

}  // namespace engine
