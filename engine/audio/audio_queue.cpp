/*
 * Plays a list of clips in turn by comparing game time with the due time of the next start. Play
 * starts the first clip at once and Update starts the later ones, both through StartDue. Ownership
 * of the source is tracked by its change count: the queue notes it after each start, and a
 * different count later means someone else used the source, so the queue gives up.
 */
#include "engine/audio/audio_queue.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

AudioSource* AudioQueue::Source() const {
    if (source) return source.get();
    return gameObject()->GetComponent<AudioSource>();
}

bool AudioQueue::StillOurs() const {
    const AudioSource* s = Source();
    return active_ && s && s->changes() == changes_;
}

void AudioQueue::Play(const std::vector<std::string>& clips) {
    Stop();
    sequence_ = clips;
    next_ = 0;
    nextAt_ = Time::timeAsDouble();
    AudioSource* s = Source();
    active_ = s != nullptr && !clips.empty();
    if (active_) changes_ = s->changes();
    StartDue();
}

void AudioQueue::Stop() {
    // Checked first so that a clip someone else has started on the source is not cut.
    if (StillOurs()) Source()->Stop();
    active_ = false;
}

bool AudioQueue::isPlaying() const {
    if (!StillOurs()) return false;
    return next_ < sequence_.size() || Source()->isPlaying();
}

void AudioQueue::Update() {
    if (!active_) return;
    if (!StillOurs()) {
        active_ = false;  // someone else played on the source or stopped it
        return;
    }
    StartDue();
}

// Starts every clip whose time has come; a clip that did not load takes no time.
void AudioQueue::StartDue() {
    AudioSource* s = Source();
    if (!active_ || !s) return;
    const double now = Time::timeAsDouble();
    while (active_ && next_ < sequence_.size() && now >= nextAt_ - kTimeEpsilon) {
        s->clip.SetPath(sequence_[next_++]);
        s->Play();
        changes_ = s->changes();
        const double length = s->clip ? s->clip->lengthAsDouble() : 0.0;
        // With now 10, a 1.2 s clip and a gap of 0.05, the next start is 11.25. Without a length
        // it is due now, so the loop goes straight on.
        nextAt_ = length > 0 ? now + length + gap : now;
    }
    if (next_ >= sequence_.size() && !s->isPlaying()) active_ = false;
}

std::optional<double> AudioQueue::SecondsUntilDue() const {
    if (!StillOurs()) return kNeverDue;
    return std::max(0.0, Time::RealSecondsFor(nextAt_ - Time::timeAsDouble()));
}

void AudioQueue::OnDisable() { Stop(); }

void AudioQueue::Fields(FieldVisitor& f) {
    f("source", source);
    f("gap", gap);
}

void AudioQueue::Operations(OperationTable<AudioQueue>& ops) { ops("Stop", &AudioQueue::Stop); }

}  // namespace engine
