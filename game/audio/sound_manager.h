// The persistent sound manager: effects and the end-of-stage music on its first audio source,
// the menu music on the second, and the spoken praise and reproach of the birds, in the current
// language, on the third. Reached as SoundManager::Instance; the interface sounds are also
// reachable as messages ("PlayStrak1".."PlayStrak4", "PlayBalloonPop").
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_queue.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/data/assets.h"

namespace game {

class SoundManager final : public engine::Component {
    ENGINE_COMPONENT(SoundManager)
public:
    using Clip = engine::AssetRef<engine::AudioClip>;

    inline static engine::Ref<SoundManager> Instance;

    // Voice-clip categories of the localization service.
    static constexpr const char* kPraise = "Sound.Parrot.True";
    static constexpr const char* kReproach = "Sound.Parrot.False";
    static constexpr const char* kHome = "Sound.Birdy.House";

    engine::Ref<engine::AudioSource> audio1;          // effects, end-of-stage music
    engine::Ref<engine::AudioSource> audio2;          // menu music
    engine::Ref<engine::AudioSource> audio1Addition;  // spoken clips
    engine::Ref<engine::AudioQueue> sentence;         // reads sentences on audio1Addition
    Clip audioMusic;
    std::vector<Clip> audioLastStageFinished;
    Clip musicStrak1, musicStrak2, musicStrak3, musicStrak4;
    Clip baloonPop;
    Clip audioExplosionRain;
    Clip soundInfo, soundWellDone, soundWarning, soundWrongAnswer, soundNewTask;
    float _timer = 0;
    float _timeToPlay = 0.5f;
    bool timeMode = false;
    bool calculateFade = false;
    float length = 0;
    float fadeIn = 0;
    float fadeOut = 0;

    // ---- one-shot effects on audio1 (they overlap) ----
    void PlaySoundInfo() { PlayEffect(soundInfo); }
    void PlaySoundWellDone() { PlayEffect(soundWellDone); }
    void PlaySoundWarning() { PlayEffect(soundWarning); }
    void PlaySoundWrongAnswer() { PlayEffect(soundWrongAnswer); }
    void PlaySoundNewTask() { PlayEffect(soundNewTask); }
    void PlayExplosionRain() { PlayEffect(audioExplosionRain); }
    void PlayBalloonPop() { PlayEffect(baloonPop); }
    void PlayStrak1() { PlayEffect(musicStrak1); }
    void PlayStrak2() { PlayEffect(musicStrak2); }
    void PlayStrak3() { PlayEffect(musicStrak3); }
    void PlayStrak4() { PlayEffect(musicStrak4); }

    // ---- spoken clips on audio1Addition (a new one cuts the last) ----
    void PlayParot() { PlayVoice(kPraise); }
    void PlayBirdy() { PlayVoice(kPraise); }
    void PlayParotFalseAnswer() { PlayVoice(kReproach); }
    void PlayBirdyFalseAnswer() { PlayVoice(kReproach); }
    void PlayBirdyHouse() { PlayVoice(kHome); }

    // ---- sentences read word by word on audio1Addition (a new line cuts the last) ----
    // Reads the voice clips of `keys`, in the current language, one after another. Keys this
    // language has no clip for are left out.
    void Say(const std::vector<std::string>& keys);
    void StopSaying();
    bool IsSaying() const;
    // Any spoken line on audio1Addition: a sentence, a praise, a reproach.
    bool IsSpeaking() const { return audio1Addition && audio1Addition->isPlaying(); }

    // Plays one of the end-of-stage clips, drawn at random, on audio1 and returns its length in
    // seconds; with no clip to play it plays nothing and returns 0.
    float PlayLastStageFinished();
    void ChangeMute();
    // Plays audio1's clip for timeToPlay seconds, then stops it and takes the clip off.
    void PlayWithTimer(float timeToPlay);
    // The same, rising to full volume in the first 0.1 s and falling silent in the last 0.1 s.
    void PlayWithTimerAndFade(float timeToPlay);
    void CalculateFade();

    void Awake() override;
    void Start() override;
    void Update() override;
    // Every frame while a timed play runs; nothing otherwise.
    std::optional<double> SecondsUntilDue() const override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<SoundManager>& ops);

private:
    void PlayEffect(const Clip& clip);
    void PlayVoice(const std::string& category);
    void TakeSources();
    void EndTimedPlay();
};

}  // namespace game
