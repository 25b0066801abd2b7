/*
 * Keeps the playing state of a source's main clip and its one-shots from the game clock, and tells
 * the backend when to start, stop or change voices. A call such as Play creates a voice with a
 * start time and an offset, from which position and end are computed on demand. Advance then
 * starts delayed voices, passes on volume changes and removes those that ended. Since the backend
 * is never asked for a position, a muted voice still moves on and ends on time.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

double Now() { return Time::timeAsDouble(); }

}  // namespace

// ---- state from game time ---------------------------------------------------------------------

double AudioSource::Position(const Voice& v) const {
    const double now = v.paused ? v.pausedAt : Now();
    // A voice that began at 10 with offset 2 is at 5 when the clock reads 13. Before its begin it
    // stands at the offset.
    return now < v.begin ? v.offset : v.offset + (now - v.begin);
}

bool AudioSource::Waiting(const Voice& v) const { return (v.paused ? v.pausedAt : Now()) < v.begin - kTimeEpsilon; }

bool AudioSource::Ended(const Voice& v, bool loops) const {
    const double length = v.clip->lengthAsDouble();
    // A clip without length counts as ended even when looping, which keeps time() from taking a
    // remainder by zero.
    if (length <= 0) return true;
    return !loops && Position(v) >= length - kTimeEpsilon;
}

// Assigning another clip to the source ends the main voice, because the voice still holds the old
// one.
bool AudioSource::MainAlive() const { return main_ && main_->clip == clip.shared() && !Ended(*main_, loop); }

// The product is clamped, not the scale: volume 0.25 at scale 2 gives 0.5, and volume 0.5 at scale
// 3 gives 1.
float AudioSource::Heard(float scale) const { return mute ? 0.0f : Mathf::Clamp01(volume_ * scale); }

bool AudioSource::isPlaying() const {
    if (MainAlive() && !main_->paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this](const Voice& v) { return !v.paused && OneShotAlive(v); });
}

float AudioSource::time() const {
    if (!MainAlive()) return static_cast<float>(nextStart_);
    const double position = Position(*main_);
    const double length = main_->clip->lengthAsDouble();
    // At position 5 in a 2 s clip, a looping source reports 1 and a non-looping one would be held
    // at 2.
    return static_cast<float>(loop ? std::fmod(position, length) : std::min(position, length));
}

// ---- calls ------------------------------------------------------------------------------------

void AudioSource::SetVolume(float volume) {
    volume_ = volume > 0 ? Mathf::Clamp01(volume) : 0.0f;  // NaN reads as silence
    if (main_) PushVolume(*main_);
    for (Voice& v : oneShots_) PushVolume(v);
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Log::Warning("cannot play the disabled audio source " + gameObject()->path());
    return false;
}

void AudioSource::Play() { StartMain("play", 0); }

void AudioSource::PlayDelayed(float delay) { StartMain("delayed", std::max(0.0f, delay)); }

void AudioSource::StartMain(const char* mode, double delay) {
    if (clip.path().empty() && !clip) return;  // nothing to play
    if (!CanPlay()) return;
    // Counted after the early returns, so a refused Play does not look like a change to an
    // AudioQueue on this source. A clip that failed to load still counts and is still traced.
    ++changes_;
    if (main_) Silence(*main_);
    main_.reset();
    TraceSound(mode, clip.path(), Heard(1), delay);
    const double start = nextStart_;
    // A time set while nothing played applies to one start only.
    nextStart_ = 0;
    if (!clip) return;  // the file failed to load: silence
    Voice v;
    v.id = World::Current().System<AudioSystem>().NewVoice();
    v.clip = clip.shared();
    v.begin = Now() + delay;
    v.offset = std::min(start, v.clip->lengthAsDouble());
    main_ = v;
    // A delayed voice is left for UpdateMain to start once its begin is reached.
    if (!Waiting(*main_)) Sound(*main_, loop);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
    StartOneShot(oneShot.shared(), oneShot.path(), volumeScale);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    StartOneShot(oneShot, oneShot ? oneShot->path() : std::string(), volumeScale);
}

// Each one-shot gets its own voice, so they overlap freely. The change count is left alone, so a
// one-shot does not cut a queue's sequence.
void AudioSource::StartOneShot(const std::shared_ptr<AudioClip>& oneShot, const std::string& path, float scale) {
    if (!oneShot && path.empty()) {
        Log::Warning("a one-shot without a clip on " + gameObject()->path());
        return;
    }
    if (!CanPlay()) return;
    scale = std::max(0.0f, scale);
    TraceSound("one-shot", path, Heard(scale));
    if (!oneShot) return;
    Voice v;
    v.id = World::Current().System<AudioSystem>().NewVoice();
    v.clip = oneShot;
    v.begin = Now();
    v.scale = scale;
    oneShots_.push_back(v);
    Sound(oneShots_.back(), false);
}

void AudioSource::Stop() {
    // Worked out before SilenceAll clears the voices. The trace is written only if something was
    // alive, but the change count rises regardless, so a Stop in the gap between two queued clips
    // still drops the rest.
    const bool any = MainAlive() || std::any_of(oneShots_.begin(), oneShots_.end(),
                                                [this](const Voice& v) { return OneShotAlive(v); });
    if (any) TraceSound("stop", clip.path(), Heard(1));
    ++changes_;
    SilenceAll();
}

void AudioSource::Pause() {
    auto pause = [this](Voice& v) {
        if (v.paused) return;
        v.paused = true;
        // Position and Waiting use this frozen time, so a remaining delay is held as well as the
        // playing position.
        v.pausedAt = Now();
        if (v.sounding) Backend().Pause(v.id);
    };
    if (main_) pause(*main_);
    for (Voice& v : oneShots_) pause(v);
}

void AudioSource::UnPause() {
    auto resume = [this](Voice& v) {
        if (!v.paused) return;
        const double paused = Now() - v.pausedAt;
        v.paused = false;
        // Shifting the start by the length of the pause keeps the position: begun at 10, paused at
        // 12 and resumed at 15, begin becomes 13 and the position is 2 again.
        v.begin += paused;
        if (v.sounding) Backend().Resume(v.id);
    };
    if (main_) resume(*main_);
    for (Voice& v : oneShots_) resume(v);
}

void AudioSource::SetTime(float seconds) {
    double t = std::max(0.0f, seconds);
    if (!MainAlive()) {
        if (clip) t = std::min(t, clip->lengthAsDouble());
        nextStart_ = t;
        return;
    }
    Voice& v = *main_;
    t = std::min(t, v.clip->lengthAsDouble());
    // Makes the new offset count from this moment. A voice still in its delay keeps its begin, so
    // seeking changes where it will start but not when.
    if (!Waiting(v)) v.begin = v.paused ? v.pausedAt : Now();
    v.offset = t;
    if (v.sounding) Sound(v, loop);
}

// ---- per frame --------------------------------------------------------------------------------

void AudioSource::Advance() {
    UpdateMain();
    for (Voice& v : oneShots_) {
        // An ended one-shot must be stopped on the backend here, since the erase below discards
        // its id.
        if (OneShotAlive(v)) PushVolume(v);
        else Silence(v);
    }
    std::erase_if(oneShots_, [this](const Voice& v) { return !OneShotAlive(v); });
}

std::optional<double> AudioSource::SecondsUntilDue() const {
    if (main_ && !MainAlive()) return 0.0;  // its clip was replaced: it ends on the next step
    auto due = [this](const Voice& v, bool loops) {
        if (v.paused) return kNeverDue;
        const double now = Now();
        if (Waiting(v)) return Time::RealSecondsFor(v.begin - now);
        if (loops) return kNeverDue;
        // The end of a voice in game time: begun at 10 with offset 1 in a 3 s clip, it ends at 12,
        // so at 11 one game second is left.
        return std::max(0.0, Time::RealSecondsFor(v.begin + v.clip->lengthAsDouble() - v.offset - now));
    };
    double first = main_ ? due(*main_, loop) : kNeverDue;
    for (const Voice& v : oneShots_) first = std::min(first, due(v, false));
    return first;
}

void AudioSource::UpdateMain() {
    if (!main_) return;
    if (!MainAlive()) {
        Silence(*main_);
        main_.reset();
        return;
    }
    Voice& v = *main_;
    if (v.paused || Waiting(v)) return;
    // A delay that ran out, or `loop` switched while playing: (re)start where it stands.
    if (!v.sounding || v.loop != loop) Sound(v, loop);
    PushVolume(v);
}

// ---- backend ----------------------------------------------------------------------------------

AudioBackend& AudioSource::Backend() const { return World::Current().System<AudioSystem>().backend(); }

// Starts (or restarts) the voice on the backend at the position the game clock gives it. A voice
// heard at nothing (muted, or turned down to 0) is not handed to the backend at all, so the device
// mixes nothing for it; once it can be heard again it starts where the clock has got to.
void AudioSource::Sound(Voice& v, bool loops) {
    v.loop = loops;
    v.sentVolume = Heard(v.scale);
    if (v.sentVolume <= 0) {
        Silence(v);
        return;
    }
    double at = std::max(0.0, Position(v));
    if (loops) at = std::fmod(at, v.clip->lengthAsDouble());
    v.sounding = true;
    Backend().Start(v.id, *v.clip, v.sentVolume, loops, at);
    // Start sets the voice going, so one that was restarted while paused, by SetTime for example,
    // has to be paused again.
    if (v.paused) Backend().Pause(v.id);
}

void AudioSource::Silence(Voice& v) const {
    if (v.sounding) Backend().Stop(v.id);
    v.sounding = false;
}

// Also forgets a start time set by SetTime, so the next Play begins at 0.
void AudioSource::SilenceAll() {
    if (main_) Silence(*main_);
    for (Voice& v : oneShots_) Silence(v);
    main_.reset();
    oneShots_.clear();
    nextStart_ = 0;
}

// Sends a volume only when it differs from the last one, and decides between adjusting a running
// voice and having Sound stop or start it.
void AudioSource::PushVolume(Voice& v) {
    const float heard = Heard(v.scale);
    if (heard == v.sentVolume) return;
    if (!v.sounding && v.sentVolume < 0) return;  // not started yet: a delay runs
    if (v.sounding && heard > 0) {
        v.sentVolume = heard;
        Backend().SetVolume(v.id, heard);
        return;
    }
    // Gone quiet, or audible again: the voice leaves the device or rejoins it.
    if (!Ended(v, v.loop)) Sound(v, v.loop);
}

void AudioSource::TraceSound(const char* mode, const std::string& clipPath, float volume, double delay) const {
    // Leaves before building the JSON, so a disabled trace costs little.
    if (!Trace::Enabled()) return;
    nlohmann::json fields = {{"source", gameObject()->path()}, {"clip", clipPath}, {"mode", mode}, {"volume", volume}};
    if (delay > 0) fields["delay"] = delay;
    Trace::Emit("sound", std::move(fields));
}

// ---- component --------------------------------------------------------------------------------

void AudioSource::OnEnable() {
    // Plays on every enable, not just the first. OnDisable has cleared the voices by then, so the
    // clip starts afresh instead of resuming.
    World::Current().System<AudioSystem>().Add(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { SilenceAll(); }

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip);
    f("volume", volume_);
    // The visitor may have just written the field from data, so the range 0 to 1 is restored here
    // rather than in SetVolume.
    volume_ = Mathf::Clamp01(volume_);
    f("mute", mute);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
}

void AudioSource::Operations(OperationTable<AudioSource>& ops) {
    ops("Play", &AudioSource::Play);
    ops("PlayDelayed", &AudioSource::PlayDelayed);
    ops("Stop", &AudioSource::Stop);
    ops("Pause", &AudioSource::Pause);
    ops("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
