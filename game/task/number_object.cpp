/*
 * Plays one of two clips through an audio source found on this object or above it. Start looks the
 * source up and caches it, then joins the bus; the requests for the normal clip all end in
 * PlayNormal, while the scary clip goes straight to the source. ReLoad repeats the lookup and
 * replaces the cached source.
 */
#include "game/task/number_object.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/messages/notification_bus.h"

namespace game {

NumberObject::NumberObject(std::string name, int32_t numberWaypoints, std::string tagname)
    : Name(std::move(name)), TagName(std::move(tagname)), NumberOfWayPoints(numberWaypoints) {}

engine::AudioSource* NumberObject::FindSource() const {
    return gameObject()->GetComponentInParent<engine::AudioSource>();
}

void NumberObject::Start() {
    audioSource = FindSource();
    engine::Bus().Register(this, "PlayLetterSoundNormal");
    engine::Bus().Register(this, "PlayLetterSound");
    engine::Bus().Post(this, "PlayLetterSoundScarry");
}

// A number without a source of its own or above it says so and plays nothing.
bool NumberObject::PlayNormal(std::optional<float> delay) {
    if (!audioSource) {
        engine::Log::Info("audioSource == null");
        return false;
    }
    // The volume stays on the source afterwards, so a scary clip played later is also heard at 0.5
    // unless something else changes it.
    audioSource->SetVolume(kNormalVolume);
    audioSource->clip = AudioClipNormalSound;
    // Only an empty optional starts the clip at once; a delay of 0 still goes through PlayDelayed.
    if (delay)
        audioSource->PlayDelayed(*delay);
    else
        audioSource->Play();
    return true;
}

void NumberObject::PlayLetterSound(const engine::Notification&) {
    PlayNormal(std::nullopt);
}

void NumberObject::PlayLetterSoundNormal(const engine::Notification& info) {
    if (const auto delay = info.data.asFloat()) PlayNormal(*delay);
}

void NumberObject::PlayLetterSoundNormalF(float delay) {
    PlayNormal(delay);
}

void NumberObject::PlayLetterSoundScarry() {
    // PlayNormal swaps the clip even while the source is playing, but this one gives way to
    // whatever is being heard.
    if (!audioSource || audioSource->isPlaying()) return;
    audioSource->clip = AudioClipScarrySound;
    audioSource->Play();
}

void NumberObject::ReLoad() {
    // The old source is dropped even when the lookup finds nothing, and later requests are then
    // skipped.
    audioSource = FindSource();
    if (!audioSource) engine::Log::Info("audiosource is null");
}

void NumberObject::Fields(engine::FieldVisitor& f) {
    f("Name", Name);
    f("TagName", TagName);
    f("NumberOfWayPoints", NumberOfWayPoints);
    f("Unlocked", Unlocked);
    f("AudioClipNormalSound", AudioClipNormalSound);
    f("AudioClipScarrySound", AudioClipScarrySound);
    f("audioSource", audioSource);
}

void NumberObject::Operations(engine::OperationTable<NumberObject>& ops) {
    ops("PlayLetterSound", &NumberObject::PlayLetterSound);
    ops("PlayLetterSoundNormal", &NumberObject::PlayLetterSoundNormal);
    ops("PlayLetterSoundNormalF", &NumberObject::PlayLetterSoundNormalF);
    ops("PlayLetterSoundScarry", &NumberObject::PlayLetterSoundScarry);
    ops("ReLoad", &NumberObject::ReLoad);
}

}  // namespace game
