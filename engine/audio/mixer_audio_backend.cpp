#include "engine/audio/mixer_audio_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_library.h"
#include "engine/base/status.h"
#include "engine/core/log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

constexpr int kFirstChannelCount = 32;  // one-shots overlap: the mixer's default of 8 is too few
constexpr int kMostChannels = 256;
// A start this close to the beginning of a clip plays it whole.
constexpr double kOffsetWorthSeeking = 0.01;
// Sample frames per device buffer: 46 ms at 44.1 kHz. The audio thread wakes once a buffer, and
// with the mixer's defaults (1024) the wakeups alone cost as much as mixing the menu music did.
constexpr int kDeviceFrames = 2048;

bool g_deviceOpen = false;

Status OpenDevice(const MixerFunctions& mix) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Status::Error(SDL_GetError());
    if (mix.OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, kDeviceFrames) != 0) {
        const Status failed = Status::Error(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return failed;
    }
    return Status::Ok();
}

// `dummyAtOnce`: an earlier opening found no card, so this one does not look for it again.
bool OpenWithFallback(const MixerFunctions& mix, bool dummyAtOnce) {
    if (!dummyAtOnce) {
        const Status card = OpenDevice(mix);
        if (card) return true;
        Log::Info("no sound device (" + card.error() + "); using the dummy audio driver");
    }
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const Status dummy = OpenDevice(mix);
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // the next backend tries the real device again
    if (!dummy) Log::Warning("cannot open any audio driver (" + dummy.error() + "): sounds are silent");
    return dummy.ok();
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string mixerSoname) {
    if (g_deviceOpen) {
        Log::Warning("the sound device is already open: this world's sounds are silent");
        return nullptr;
    }
    g_deviceOpen = true;  // this backend has the device, whenever it opens it
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(mixerSoname)));
}

bool MixerAudioBackend::OpenDeviceNow() {
    if (device_ != Device::NotYet) return device_ == Device::Open;
    device_ = Device::Failed;
    if (!mix_) mix_ = Mixer(mixerSoname_);
    if (!mix_) return false;  // logged once a run
    if ((mix_->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warning("the mixer cannot decode Ogg/Vorbis");
    if ((mix_->Init(MIX_INIT_OPUS) & MIX_INIT_OPUS) == 0) Log::Warning("the mixer cannot decode Ogg/Opus");
    if (!OpenWithFallback(*mix_, onDummyDriver_)) {
        mix_->Quit();
        return false;
    }
    device_ = Device::Open;
    const char* driver = SDL_GetCurrentAudioDriver();
    onDummyDriver_ = driver && std::string(driver) == "dummy";
    quietSince_ = SDL_GetTicks64();
    Uint16 format = 0;
    int channels = 0;
    mix_->QuerySpec(&frequency_, &format, &channels);
    frameBytes_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    channels_.resize(static_cast<size_t>(mix_->AllocateChannels(kFirstChannelCount)));
    return true;
}

MixerAudioBackend::~MixerAudioBackend() {
    CloseDevice();
    g_deviceOpen = false;
}

// Everything is let go: what plays stops, and the decoded samples go too, since the device may
// come back in another format.
void MixerAudioBackend::CloseDevice() {
    if (device_ != Device::Open) return;
    mix_->HaltChannel(-1);
    EndStream();
    for (Channel& c : channels_) {
        if (c.partial) mix_->FreeChunk(c.partial);
    }
    channels_.clear();
    voiceChannel_.clear();
    for (auto& [file, decoded] : chunks_) {
        if (decoded.chunk) mix_->FreeChunk(decoded.chunk);
    }
    // Files that failed stay known, so that their error is not logged again.
    std::erase_if(chunks_, [](const auto& entry) { return entry.second.chunk != nullptr; });
    decodedBytes_ = 0;
    mix_->CloseAudio();
    mix_->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = Device::NotYet;
}

void MixerAudioBackend::CloseWhenQuiet() {
    const Uint64 now = SDL_GetTicks64();
    if (liveVoices() > 0) quietSince_ = now;
    else if (now - quietSince_ >= closeWhenQuietForMs_) CloseDevice();
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(clip.file());
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = mix_->LoadWAV(clip.file().c_str());
        if (!chunk) Log::Error("cannot decode sound " + clip.path() + ": " + SDL_GetError());
        it = chunks_.emplace(clip.file(), Decoded{chunk, 0}).first;
        if (chunk) decodedBytes_ += chunk->alen;
    }
    it->second.lastPlayed = ++plays_;
    return it->second.chunk;
}

Mix_Chunk* MixerAudioBackend::PartialChunk(Mix_Chunk* whole, double offset) const {
    const auto frames = static_cast<Uint32>(std::llround(offset * frequency_));
    const Uint32 skip = frames * static_cast<Uint32>(frameBytes_);
    if (skip >= whole->alen) return nullptr;
    return mix_->QuickLoad_RAW(whole->abuf + skip, whole->alen - skip);
}

bool MixerAudioBackend::InUse(const Mix_Chunk* chunk) const {
    for (size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.whole == chunk && (c.loopAfter || mix_->Playing(static_cast<int>(i)))) return true;
    }
    return false;
}

void MixerAudioBackend::Free(std::unordered_map<std::string, Decoded>::iterator it) {
    Mix_Chunk* chunk = it->second.chunk;
    for (Channel& c : channels_) {
        if (c.whole == chunk) c.whole = nullptr;  // only channels whose sound has ended point here
    }
    decodedBytes_ -= chunk->alen;
    mix_->FreeChunk(chunk);
    chunks_.erase(it);
}

// Frees idle clips, least recently played first, until the idle ones fit in `keepBytes`.
void MixerAudioBackend::TrimIdle(size_t keepBytes) {
    std::vector<std::unordered_map<std::string, Decoded>::iterator> idle;
    size_t idleBytes = 0;
    for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
        if (!it->second.chunk || InUse(it->second.chunk)) continue;
        idle.push_back(it);
        idleBytes += it->second.chunk->alen;
    }
    if (idleBytes <= keepBytes) return;
    std::sort(idle.begin(), idle.end(),
              [](const auto& a, const auto& b) { return a->second.lastPlayed < b->second.lastPlayed; });
    for (auto it : idle) {
        if (idleBytes <= keepBytes) break;
        idleBytes -= it->second.chunk->alen;
        Free(it);
    }
}

void MixerAudioBackend::SceneChanged() { TrimIdle(0); }

int MixerAudioBackend::decodedClips() const {
    return static_cast<int>(std::count_if(chunks_.begin(), chunks_.end(),
                                          [](const auto& entry) { return entry.second.chunk != nullptr; }));
}

bool MixerAudioBackend::holdsDecoded(const AudioClip& clip) const {
    auto it = chunks_.find(clip.file());
    return it != chunks_.end() && it->second.chunk;
}

// The mixer's music stream reads and decodes the file as it plays. false if the stream is taken
// or the file does not open as music; the voice then plays from decoded samples.
bool MixerAudioBackend::StartStream(VoiceId voice, const AudioClip& clip, float volume, bool loop, double offset) {
    if (stream_.voice) return false;
    Mix_Music* music = mix_->LoadMUS(clip.file().c_str());
    if (!music) return false;
    mix_->VolumeMusic(static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // The stream loops to the beginning, as a looping chunk does.
    const double position = offset > kOffsetWorthSeeking ? offset : 0.0;
    if (mix_->FadeInMusicPos(music, loop ? -1 : 1, 0, position) != 0) {
        mix_->FreeMusic(music);
        return false;
    }
    stream_ = Stream{voice, music};
    return true;
}

void MixerAudioBackend::EndStream() {
    if (!stream_.music) return;
    mix_->HaltMusic();
    mix_->FreeMusic(stream_.music);
    stream_ = Stream{};
}

int MixerAudioBackend::PlayOnFreeChannel(Mix_Chunk* chunk, int loops) {
    int channel = mix_->PlayChannel(-1, chunk, loops);
    while (channel < 0 && static_cast<int>(channels_.size()) < kMostChannels) {
        channels_.resize(static_cast<size_t>(mix_->AllocateChannels(static_cast<int>(channels_.size()) * 2)));
        channel = mix_->PlayChannel(-1, chunk, loops);
    }
    if (channel < 0 && !warnedFull_) {
        warnedFull_ = true;
        Log::Warning("every mixer channel is busy: a sound was dropped");
    }
    return channel;
}

void MixerAudioBackend::Start(VoiceId voice, const AudioClip& clip, float volume, bool loop, double offset) {
    Stop(voice);
    if (!OpenDeviceNow()) return;
    if (clip.lengthAsDouble() >= kStreamFromSeconds && StartStream(voice, clip, volume, loop, offset)) return;
    Mix_Chunk* whole = ChunkFor(clip);
    if (!whole) return;
    Mix_Chunk* partial = offset > kOffsetWorthSeeking ? PartialChunk(whole, offset) : nullptr;
    if (offset > kOffsetWorthSeeking && !partial && !loop) return;  // starts at or past its end
    Mix_Chunk* first = partial ? partial : whole;
    const int channel = PlayOnFreeChannel(first, loop && !partial ? -1 : 0);
    if (channel < 0) {
        if (partial) mix_->FreeChunk(partial);
        return;
    }
    Assign(channel, Channel{voice, whole, partial, loop && partial ? whole : nullptr});
    SetVolume(voice, volume);
    TrimIdle(kIdleDecodedBytes);
}

void MixerAudioBackend::Assign(int channel, const Channel& what) {
    Channel& c = channels_[static_cast<size_t>(channel)];
    // The mixer hands out channels whose sound ended by itself; forget what they played.
    if (c.voice) voiceChannel_.erase(c.voice);
    if (c.partial) mix_->FreeChunk(c.partial);
    c = what;
    voiceChannel_[what.voice] = channel;
}

int MixerAudioBackend::ChannelOf(VoiceId voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

void MixerAudioBackend::Release(int channel) {
    Channel& c = channels_[static_cast<size_t>(channel)];
    mix_->HaltChannel(channel);
    if (c.partial) mix_->FreeChunk(c.partial);
    voiceChannel_.erase(c.voice);
    c = Channel{};
}

void MixerAudioBackend::Stop(VoiceId voice) {
    // The quiet is counted from here, not from the next frame, which may come much later.
    if (device_ == Device::Open) quietSince_ = SDL_GetTicks64();
    if (voice == stream_.voice) EndStream();
    const int channel = ChannelOf(voice);
    if (channel >= 0) Release(channel);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    if (stream_.voice && voice == stream_.voice) mix_->VolumeMusic(level);
    const int channel = ChannelOf(voice);
    if (channel >= 0) mix_->Volume(channel, level);
}

void MixerAudioBackend::Pause(VoiceId voice) {
    if (stream_.voice && voice == stream_.voice) mix_->PauseMusic();
    const int channel = ChannelOf(voice);
    if (channel >= 0) mix_->Pause(channel);
}

void MixerAudioBackend::Resume(VoiceId voice) {
    if (stream_.voice && voice == stream_.voice) mix_->ResumeMusic();
    const int channel = ChannelOf(voice);
    if (channel >= 0) mix_->Resume(channel);
}

void MixerAudioBackend::Update() {
    if (device_ != Device::Open) return;
    // A looping voice that began part-way has played to the clip's end: loop the whole clip.
    // (The seam may be up to a frame late.)
    for (size_t i = 0; i < channels_.size(); ++i) {
        Channel& c = channels_[i];
        const int channel = static_cast<int>(i);
        if (!c.loopAfter || mix_->Playing(channel)) continue;
        if (mix_->PlayChannel(channel, c.loopAfter, -1) < 0) continue;
        if (c.partial) mix_->FreeChunk(c.partial);
        c.partial = nullptr;
        c.loopAfter = nullptr;
    }
    CloseWhenQuiet();
}

// A voice that ends on its own is stopped by its source when its length has passed (and that
// source says when): so while voices sound, only a loop waiting to begin again needs frames.
std::optional<double> MixerAudioBackend::SecondsUntilDue() const {
    if (device_ != Device::Open) return kNeverDue;
    const auto waitsToLoop = [](const Channel& c) { return c.loopAfter != nullptr; };
    if (std::any_of(channels_.begin(), channels_.end(), waitsToLoop)) return std::nullopt;
    if (liveVoices() > 0) return kNeverDue;
    const Uint64 closeAt = quietSince_ + closeWhenQuietForMs_;
    const Uint64 now = SDL_GetTicks64();
    return closeAt > now ? static_cast<double>(closeAt - now) / 1000.0 : 0.0;
}

int MixerAudioBackend::liveVoices() const {
    int live = stream_.voice && (mix_->PlayingMusic() || mix_->PausedMusic()) ? 1 : 0;
    for (size_t i = 0; i < channels_.size(); ++i) {
        const Channel& c = channels_[i];
        if (c.voice && (c.loopAfter || mix_->Playing(static_cast<int>(i)))) ++live;
    }
    return live;
}

}  // namespace engine
