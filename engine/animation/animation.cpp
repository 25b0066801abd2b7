/*
 * Plays one clip at a time from a list of named entries, where `playing_` is an index into that
 * list and -1 means none. Play sets the index, rewinds the clock and poses the object; each
 * Advance then moves the clock, applies the pose and calls events. Those events may call back into
 * the player or destroy it, so Advance compares `plays_`, the count of starts, to learn whether
 * its own run is still the current one.
 */
#include "engine/animation/animation.h"

#include "engine/animation/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

#include <algorithm>

namespace engine {
namespace {

// Summed frame steps may end just short of the length: a clip of 1 second counts as over at
// 0.9999995.
constexpr double kEndEpsilon = 1e-6;

}  // namespace

void Animation::Awake() {
    World::Current().System<AnimationSystem>().Add(*this);
    AddDataClips();
}

void Animation::Start() {
    // A clip started between Awake and Start is left playing.
    if (playAutomatically && !isPlaying() && clip) Play();
}

// The clips of the bound fields, added under their own names (once each).
void Animation::AddDataClips() {
    auto add = [this](const AssetRef<AnimationClip>& ref) {
        // A name already taken is skipped, so a clip put there by AddClip stays.
        if (ref && Find(ref->name()) < 0) entries_.push_back({ref->name(), ref.shared()});
    };
    add(clip);
    for (const auto& c : clips) add(c);
}

int Animation::Find(const std::string& name) const {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> added, const std::string& name) {
    if (!added) {
        Log::Warning("AddClip without a clip on " + gameObject()->path());
        return;
    }
    const int at = Find(name);
    if (at < 0) {
        entries_.push_back({name, std::move(added)});
        return;
    }
    // The entry keeps its place and its speed, so indices stay valid and only the clip changes.
    if (playing_ == at) playing_ = -1;
    entries_[static_cast<size_t>(at)].clip = std::move(added);
}

void Animation::RemoveClip(const std::string& name) {
    const int at = Find(name);
    if (at < 0) return;
    if (playing_ == at) playing_ = -1;
    else if (playing_ > at) --playing_;
    entries_.erase(entries_.begin() + at);
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    const int at = Find(name);
    return at < 0 ? nullptr : entries_[static_cast<size_t>(at)].clip.get();
}

bool Animation::Play() {
    // Picks up clips assigned to the fields since Awake.
    AddDataClips();
    if (!clip) return false;
    return Play(clip->name());
}

bool Animation::Play(const std::string& name) {
    const int at = Find(name);
    if (at < 0) {
        Log::Warning("the animation of " + gameObject()->path() + " has no clip " + name);
        return false;
    }
    playing_ = at;
    time_ = 0;
    // Events at time 0 are left to the first Advance; only the pose is applied here.
    fresh_ = true;
    ++plays_;
    Sample();
    return true;
}

void Animation::Stop() { playing_ = -1; }

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ >= 0 && entries_[static_cast<size_t>(playing_)].name == name;
}

const std::string& Animation::playingName() const {
    static const std::string none;
    return playing_ >= 0 ? entries_[static_cast<size_t>(playing_)].name : none;
}

void Animation::Sample() {
    if (playing_ >= 0) entries_[static_cast<size_t>(playing_)].clip->Sample(*gameObject(), time_);
}

// Jumps without calling the events passed over.
void Animation::SetTime(float seconds) {
    time_ = std::max(0.0f, seconds);
    Sample();
}

void Animation::SetSpeed(const std::string& name, float speed) {
    const int at = Find(name);
    if (at >= 0) entries_[static_cast<size_t>(at)].speed = speed;
}

float Animation::GetSpeed(const std::string& name) const {
    const int at = Find(name);
    return at < 0 ? 0.0f : entries_[static_cast<size_t>(at)].speed;
}

void Animation::Advance(float dt) {
    if (playing_ < 0) return;
    // Held by value: an event may remove the clip from this player.
    const std::shared_ptr<AnimationClip> playing = entries_[static_cast<size_t>(playing_)].clip;
    const double before = time_;
    const bool atStart = fresh_;
    fresh_ = false;
    // A negative speed holds the clock still rather than running it backwards.
    time_ += std::max(0.0, static_cast<double>(dt) * entries_[static_cast<size_t>(playing_)].speed);
    // The pose comes first, so event receivers find the objects at the new time.
    Sample();
    const Ref<Animation> self(this);
    const uint32_t plays = plays_;
    playing->FireEvents(*gameObject(), this, before, time_, atStart,
                        [&] { return self && plays_ == plays && playing_ >= 0 && isActiveAndEnabled(); });
    // `self` is tested first, as no member may be read once an event has destroyed this player.
    if (!self || plays_ != plays || playing_ < 0) return;
    if (!playing->loop && time_ >= playing->length() - kEndEpsilon) playing_ = -1;
}

void Animation::Fields(FieldVisitor& f) {
    f("clip", clip);
    f("clips", clips);
    f("playAutomatically", playAutomatically);
}

void Animation::Operations(OperationTable<Animation>& ops) {
    ops("Play", &Animation::PlayNamed);
    ops("Stop", &Animation::Stop);
}

}  // namespace engine
