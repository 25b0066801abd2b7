// The backend with a sound device, on SDL2_mixer. Each voice plays on a mixer channel; a voice
// that starts part-way into a clip plays a view of the decoded samples from that point.
#pragma once

#include "engine/audio/audio_backend.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    // Opens the sound device. Without a driver setting SDL may pick one that finds no card; then
    // SDL's dummy driver is used, so that the mixer (and its decoding) still runs. nullptr, with
    // a warning, if no driver opens at all or a device is already open.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    const char* name() const override { return "mixer"; }
    void Start(VoiceId voice, const AudioClip& clip, float volume, bool loop, double offset) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Update() override;
    int liveVoices() const override;

    // Decodes the clip now (once per file) rather than on its first play.
    void Preload(const AudioClip& clip) { ChunkFor(clip); }

private:
    struct Channel {
        VoiceId voice = 0;
        Mix_Chunk* partial = nullptr;    // a view into a clip, for a start past its beginning
        Mix_Chunk* loopAfter = nullptr;  // a looping voice that began part-way loops this next
    };

    MixerAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    Mix_Chunk* PartialChunk(Mix_Chunk* whole, double offset) const;
    int PlayOnFreeChannel(Mix_Chunk* chunk, int loops);
    int ChannelOf(VoiceId voice) const;
    void Release(int channel);
    void Assign(int channel, VoiceId voice, Mix_Chunk* partial, Mix_Chunk* loopAfter);

    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; nullptr for one that failed
    std::vector<Channel> channels_;
    std::unordered_map<VoiceId, int> voiceChannel_;
    int frequency_ = 0;
    int frameBytes_ = 0;
    bool warnedFull_ = false;
};

}  // namespace engine
