// The backend of headless runs and tests: no device, no samples; it only keeps the set of voices
// it was told to start and not yet told to stop, so a test can see that sources clean up.
#pragma once

#include "engine/audio/audio_backend.h"

#include <set>

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    void Start(VoiceId voice, const AudioClip&, float, bool, double) override { voices_.insert(voice); }
    void Stop(VoiceId voice) override { voices_.erase(voice); }
    void SetVolume(VoiceId, float) override {}
    void Pause(VoiceId) override {}
    void Resume(VoiceId) override {}
    int liveVoices() const override { return static_cast<int>(voices_.size()); }

private:
    std::set<VoiceId> voices_;
};

}  // namespace engine
