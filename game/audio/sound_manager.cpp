/*
 * Shares the game's sound among three audio sources of one object: audio1 for effects and timed
 * plays, audio2 for the menu music, audio1Addition for spoken words. Start picks the sources out,
 * and the play methods return early when theirs is missing. Sentences go through a queue that
 * speaks on the third source. A timed play is only set up by its call; Update then starts it,
 * fades it, counts it down and ends it.
 */
#include "game/audio/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/messages/notification_bus.h"
#include "engine/services/services.h"
#include "game/core/get_or_add_component.h"
#include "game/core/single_instance.h"

namespace game {

namespace {
// The pause between two words of a sentence read to a child.
constexpr float kWordGap = 0.06f;
// The volume ramps of a faded timed play take a tenth of a second: volume = seconds x 10.
constexpr float kRampPerSecond = 10.0f;
constexpr float kFadeInShare = 0.8f;   // _timer above this share of the length: rising
constexpr float kFadeOutShare = 0.2f;  // _timer at or below this share: falling
// Frame times summed as floats drift; what is left of a timed play below this is none, so that
// a play of whole frames ends on the frame it should rather than one late.
constexpr float kTimerSlack = 1e-4f;
}  // namespace

void SoundManager::Awake() {
    ApplySingleInstanceRule(*this, Instance, ManagerKind::SoundManager);
}

void SoundManager::Start() {
    // This comes first because the next step gives the music clip to the source found here.
    TakeSources();
    // Only the clip: whether the menu music plays is the source's own setting in the template.
    if (audio2) audio2->clip = audioMusic;
    for (const char* name : {"PlayStrak1", "PlayStrak2", "PlayStrak3", "PlayStrak4", "PlayBalloonPop"})
        engine::Bus().Register(this, name);
}

// The order of the audio sources on the object decides their roles, so reordering them there swaps
// effects, music and voice. With fewer than three the error is logged and the missing ones stay
// null.
void SoundManager::TakeSources() {
    const std::vector<engine::AudioSource*> sources = gameObject()->GetComponents<engine::AudioSource>();
    if (sources.size() < 3)
        engine::Log::Error("SoundManager on " + gameObject()->path() + " needs three audio sources, has " +
                           std::to_string(sources.size()));
    audio1 = sources.size() > 0 ? sources[0] : nullptr;
    audio2 = sources.size() > 1 ? sources[1] : nullptr;
    audio1Addition = sources.size() > 2 ? sources[2] : nullptr;
    if (!audio1Addition) return;
    // The queue is reused if the object already has one, and it speaks through the same source as
    // PlayVoice, so both share that source's clip and volume.
    sentence = GetOrAddComponent<engine::AudioQueue>(this);
    sentence->source = audio1Addition;
    sentence->gap = kWordGap;
}

void SoundManager::PlayEffect(const Clip& clip) {
    if (!audio1) return;
    // A fade may have left this source quiet, so the volume is put back before the effect.
    audio1->SetVolume(1);
    audio1->PlayOneShot(clip, 1);
}

void SoundManager::PlayVoice(const std::string& category) {
    if (!audio1Addition) return;
    engine::LocalizationService& language = engine::Services::Localization();
    const std::vector<std::string> keys = language.KeysOfCategory(category);
    if (keys.empty()) return;  // this language has no line of that kind
    // The pick is used directly as an index, which relies on Range leaving out its upper end: with
    // 3 keys it gives 0, 1 or 2.
    const std::string& key =
        keys[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(keys.size())))];
    audio1Addition->clip.SetPath(language.VoiceClip(key));
    audio1Addition->SetVolume(1);
    audio1Addition->Play();
}

void SoundManager::Say(const std::vector<std::string>& keys) {
    if (!sentence) return;
    const engine::LocalizationService& language = engine::Services::Localization();
    std::vector<std::string> clips;
    for (const std::string& key : keys) {
        std::string clip = language.VoiceClip(key);
        // A key with no voice clip in this language is dropped, and the words around it are then
        // spoken next to each other.
        if (!clip.empty()) clips.push_back(std::move(clip));
    }
    if (audio1Addition) audio1Addition->SetVolume(1);
    sentence->Play(clips);
}

void SoundManager::StopSaying() {
    if (sentence) sentence->Stop();
}

bool SoundManager::IsSaying() const { return sentence && sentence->isPlaying(); }

// Plays one of the closing sounds at random and returns its length in seconds, so that the caller
// can wait for it; 0 means nothing was started.
float SoundManager::PlayLastStageFinished() {
    if (!audio1 || audioLastStageFinished.empty()) return 0;
    const Clip& chosen = audioLastStageFinished[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(audioLastStageFinished.size())))];
    if (!chosen) return 0;  // its file did not load: nothing to hear, nothing to wait for
    audio1->clip = chosen;
    audio1->SetVolume(1);
    audio1->Play();
    return chosen->length();
}

void SoundManager::ChangeMute() {
    // Only the music source is switched; effects and voice stay audible.
    if (audio2) audio2->mute = !audio2->mute;
}

// ---- timed plays ----------------------------------------------------------------------------

void SoundManager::PlayWithTimer(float timeToPlay) {
    // _timer holds the time left, not the time gone by. Nothing sounds until the next Update,
    // which plays whatever clip audio1 holds by then.
    _timer = timeToPlay;
    _timeToPlay = timeToPlay;
    timeMode = true;
}

void SoundManager::PlayWithTimerAndFade(float timeToPlay) {
    PlayWithTimer(timeToPlay);
    length = timeToPlay;
    calculateFade = true;
    // Both limits are compared with the time left, so the larger one belongs to the beginning. For
    // a play of 0.5 seconds the volume rises until 0.4 is left and falls once 0.1 is left.
    fadeIn = kFadeInShare * timeToPlay;
    fadeOut = kFadeOutShare * timeToPlay;
}

// With a length of 0.5, 0.45 left gives (0.5 - 0.45) x 10 = 0.5 on the way up, and 0.05 left gives
// 0.5 on the way down. Between the two limits the volume stays as last set.
void SoundManager::CalculateFade() {
    if (!audio1) return;
    if (_timer > fadeIn)
        audio1->SetVolume((length - _timer) * kRampPerSecond);
    else if (_timer <= fadeOut)
        audio1->SetVolume(_timer * kRampPerSecond);
}

void SoundManager::Update() {
    if (!timeMode) return;
    // The end is checked before the countdown, so the source stops on the update after the time
    // runs out. A play of 0.5 seconds at 0.25 a frame sounds for two updates and ends on the
    // third.
    if (_timer <= 0) {
        EndTimedPlay();
        return;
    }
    // A clip shorter than the timed play is started again each time it runs out, until the time is
    // up.
    if (audio1 && !audio1->isPlaying()) audio1->Play();
    // The fade is worked out before time is taken off, so the first update sets the volume to 0
    // and the sound grows from silence.
    if (calculateFade) CalculateFade();
    _timer = engine::Mathf::Clamp(_timer - engine::Time::deltaTime(), 0.0f, _timeToPlay);
    if (_timer < kTimerSlack) _timer = 0;
}

std::optional<double> SoundManager::SecondsUntilDue() const {
    // A running timed play has to be counted down frame by frame, so no due time is given;
    // otherwise there is nothing to wait for.
    return timeMode ? std::nullopt : std::optional<double>(engine::kNeverDue);
}

void SoundManager::EndTimedPlay() {
    if (audio1) {
        audio1->Stop();
        audio1->SetTime(0);
        // The clip is let go along with the play, so a later timed play needs audio1 to be given
        // one again.
        audio1->clip = Clip();
    }
    timeMode = false;
    calculateFade = false;
}

// ---- data -----------------------------------------------------------------------------------

void SoundManager::Fields(engine::FieldVisitor& f) {
    f("audio1", audio1);
    f("audio2", audio2);
    f("audio1Addition", audio1Addition);
    f("sentence", sentence);
    f("audioMusic", audioMusic);
    f("audioLastStageFinished", audioLastStageFinished);
    f("musicStrak1", musicStrak1);
    f("musicStrak2", musicStrak2);
    f("musicStrak3", musicStrak3);
    f("musicStrak4", musicStrak4);
    f("baloonPop", baloonPop);
    f("audioExplosionRain", audioExplosionRain);
    f("soundInfo", soundInfo);
    f("soundWellDone", soundWellDone);
    f("soundWarning", soundWarning);
    f("soundWrongAnswer", soundWrongAnswer);
    f("soundNewTask", soundNewTask);
    // The countdown's running state is visited along with the clips and sources, so a timed play
    // can be seen partway through.
    f("_timer", _timer);
    f("_timeToPlay", _timeToPlay);
    f("timeMode", timeMode);
    f("calculateFade", calculateFade);
    f("length", length);
    f("fadeIn", fadeIn);
    f("fadeOut", fadeOut);
}

// The five names that Start registers on the bus appear here with the same spelling; keep the two
// lists in step when renaming.
void SoundManager::Operations(engine::OperationTable<SoundManager>& ops) {
    ops("PlaySoundInfo", &SoundManager::PlaySoundInfo);
    ops("PlaySoundWellDone", &SoundManager::PlaySoundWellDone);
    ops("PlaySoundWarning", &SoundManager::PlaySoundWarning);
    ops("PlaySoundWrongAnswer", &SoundManager::PlaySoundWrongAnswer);
    ops("PlaySoundNewTask", &SoundManager::PlaySoundNewTask);
    ops("PlayExplosionRain", &SoundManager::PlayExplosionRain);
    ops("PlayBalloonPop", &SoundManager::PlayBalloonPop);
    ops("PlayStrak1", &SoundManager::PlayStrak1);
    ops("PlayStrak2", &SoundManager::PlayStrak2);
    ops("PlayStrak3", &SoundManager::PlayStrak3);
    ops("PlayStrak4", &SoundManager::PlayStrak4);
    ops("PlayParot", &SoundManager::PlayParot);
    ops("PlayBirdy", &SoundManager::PlayBirdy);
    ops("PlayParotFalseAnswer", &SoundManager::PlayParotFalseAnswer);
    ops("PlayBirdyFalseAnswer", &SoundManager::PlayBirdyFalseAnswer);
    ops("PlayBirdyHouse", &SoundManager::PlayBirdyHouse);
    ops("StopSaying", &SoundManager::StopSaying);
    ops("PlayLastStageFinished", &SoundManager::PlayLastStageFinished);
    ops("ChangeMute", &SoundManager::ChangeMute);
    ops("PlayWithTimer", &SoundManager::PlayWithTimer);
    ops("PlayWithTimerAndFade", &SoundManager::PlayWithTimerAndFade);
    ops("CalculateFade", &SoundManager::CalculateFade);
}

}  // namespace game
