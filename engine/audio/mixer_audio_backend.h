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
#include <utility>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct MixerFunctions;

class MixerAudioBackend final : public AudioBackend {
public:
    // Clips at least this long stream from their file.
    static constexpr double kStreamFromSeconds = 8.0;
    // Decoded samples kept for clips that no voice plays (they are freed least recent first).
    static constexpr size_t kIdleDecodedBytes = size_t{2} << 20;

    // The backend that has the sound device; nullptr, with a warning, if another one has it.
    // The device opens when the first voice starts: a run that has nothing to be heard (the menu
    // with its music switched off) never opens it, and opening it costs the start nothing. It
    // closes again once nothing has sounded for a while (its thread wakes every buffer even
    // when there is nothing to mix), and opens again with the next voice.
    // Without a driver setting SDL may pick one that finds no card; then SDL's dummy driver is
    // used, so that the mixer (and its decoding) still runs. If no driver opens at all, that is
    // logged once and every sound is silent.
    // The mixer library itself is opened with the first voice too (see mixer_library.h):
    // `mixerSoname` names another than the one the build found. If it cannot be opened, that is
    // logged once a run and every sound is silent.
    static std::unique_ptr<MixerAudioBackend> Open(std::string mixerSoname = {});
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
    // The device's close once quiet; while a loop that began part-way plays, every frame.
    std::optional<double> SecondsUntilDue() const override;
    void SceneChanged() override;
    int liveVoices() const override;

    // For inspection: the decoded samples held, how many clips they belong to, and whether a
    // voice plays from the music stream.
    size_t decodedBytes() const { return decodedBytes_; }
    int decodedClips() const;
    bool holdsDecoded(const AudioClip& clip) const;
    bool streaming() const { return stream_.voice != 0; }
    bool deviceOpen() const { return device_ == Device::Open; }
    // How long the device stays open with nothing sounding (real time).
    void CloseWhenQuietFor(uint64_t milliseconds) { closeWhenQuietForMs_ = milliseconds; }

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

    enum class Device { NotYet, Open, Failed };

    explicit MixerAudioBackend(std::string mixerSoname) : mixerSoname_(std::move(mixerSoname)) {}
    bool OpenDeviceNow();  // false if it cannot be opened (tried once)
    void CloseDevice();
    void CloseWhenQuiet();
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
    std::string mixerSoname_;              // empty: the one the build found
    const MixerFunctions* mix_ = nullptr;  // from the first opening of the device on
    Device device_ = Device::NotYet;
    bool onDummyDriver_ = false;  // the last opening ended on the dummy driver: reopen on it
    uint64_t quietSince_ = 0;     // SDL ticks when the last voice stopped sounding
    uint64_t closeWhenQuietForMs_ = 30'000;
    int frequency_ = 0;
    int frameBytes_ = 0;
    bool warnedFull_ = false;
};

}  // namespace engine
