// The backend with a sound device, on SDL2_mixer. Each voice plays on a mixer channel; a voice
// that starts part-way into a clip plays a view of the decoded samples from that point.
//
// What it keeps in memory: a clip is decoded when it is first played, not when it is loaded, and
// its samples are kept while they are in use or recently used: beyond a small budget the least
// recently played idle clips are let go, and a scene change lets go of every idle one (decoding a
// short clip again takes a fraction of a millisecond). A clip as long as a piece of music is not
// decoded at all: it streams from its file through the mixer's one music stream, and only when
// that stream is taken by another voice does it fall back to decoded samples.
#pragma once

#include "engine/audio/audio_backend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    // Clips at least this long stream from their file.
    static constexpr double kStreamFromSeconds = 8.0;
    // Decoded samples kept for clips that no voice plays (they are freed least recent first).
    static constexpr size_t kIdleDecodedBytes = size_t{2} << 20;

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
    void SceneChanged() override;
    int liveVoices() const override;

    // For inspection: the decoded samples held, how many clips they belong to, and whether a
    // voice plays from the music stream.
    size_t decodedBytes() const { return decodedBytes_; }
    int decodedClips() const;
    bool holdsDecoded(const AudioClip& clip) const;
    bool streaming() const { return stream_.voice != 0; }

private:
    struct Channel {
        VoiceId voice = 0;
        Mix_Chunk* whole = nullptr;      // the clip's decoded samples, which `partial` points into
        Mix_Chunk* partial = nullptr;    // a view into a clip, for a start past its beginning
        Mix_Chunk* loopAfter = nullptr;  // a looping voice that began part-way loops this next
    };
    struct Decoded {
        Mix_Chunk* chunk = nullptr;  // nullptr for a file that failed (its error is logged once)
        uint64_t lastPlayed = 0;
    };
    struct Stream {
        VoiceId voice = 0;
        Mix_Music* music = nullptr;
    };

    MixerAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    Mix_Chunk* PartialChunk(Mix_Chunk* whole, double offset) const;
    bool StartStream(VoiceId voice, const AudioClip& clip, float volume, bool loop, double offset);
    void EndStream();
    int PlayOnFreeChannel(Mix_Chunk* chunk, int loops);
    int ChannelOf(VoiceId voice) const;
    void Release(int channel);
    void Assign(int channel, const Channel& what);
    bool InUse(const Mix_Chunk* chunk) const;
    void Free(std::unordered_map<std::string, Decoded>::iterator it);
    void TrimIdle(size_t keepBytes);

    std::unordered_map<std::string, Decoded> chunks_;  // by file
    size_t decodedBytes_ = 0;
    uint64_t plays_ = 0;
    std::vector<Channel> channels_;
    std::unordered_map<VoiceId, int> voiceChannel_;
    Stream stream_;
    int frequency_ = 0;
    int frameBytes_ = 0;
    bool warnedFull_ = false;
};

}  // namespace engine
