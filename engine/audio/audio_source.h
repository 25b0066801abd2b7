// Plays clips on its object: one main clip (Play, PlayDelayed, Stop, time) and any number of
// overlapping one-shots. The playing state is kept here from clip lengths and game time, the
// same with every backend:
//  - a non-looping clip plays until its length has passed in game time; a looping one until
//    stopped; a clip whose file failed to load never plays (its load logged the error);
//  - isPlaying is true while the main clip or any one-shot plays, and also while a delayed play
//    waits for its delay (the source is committed to playing; Play or Stop replaces it);
//  - a paused source reads not playing and keeps its position; Play always starts afresh;
//  - one-shots leave `clip` and `time` alone; Stop ends them too, Play does not;
//  - putting another clip in `clip` while the main clip plays ends that play;
//  - volume is clamped to 0..1 and applies to one-shots as well (times their scale); a muted
//    source goes on playing, unheard (its voices leave the backend until they can be heard, and
//    then start where the game clock has got to);
//  - disabling the source or its object silences it and forgets what it played;
//  - a sound device plays at its own pace: under a scaled game clock what is heard and the
//    playing state drift apart (the state follows the game clock).
// Every Play, PlayDelayed, PlayOneShot and every Stop of a source with something to stop writes
// a `sound` trace event (source path, clip path, mode, the volume it is heard at).
#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/data/assets.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class AudioSource final : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AssetRef<AudioClip> clip;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source is enabled

    float volume() const { return volume_; }
    void SetVolume(float volume);

    void Play();
    void PlayDelayed(float delay);
    void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    bool isPlaying() const;
    // Position of the main clip in seconds (0 while a delayed play waits and after an end).
    float time() const;
    // Moves the main clip's play position; on a source that is not playing, the next play starts there.
    void SetTime(float seconds);

    // Counts every start of the main clip and every Stop: whoever started the main clip can tell
    // from it whether anyone has replaced or stopped it since.
    uint64_t changes() const { return changes_; }

    // Brings the source up to the game time; the audio system calls it once per frame.
    void Advance();
    // Real seconds until Advance next has something to do: a delay that runs out, a clip that
    // ends (a loop, or a paused voice, waits for nobody).
    std::optional<double> SecondsUntilDue() const override;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& f) override;
    static void Operations(OperationTable<AudioSource>& ops);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        double begin = 0;     // game time it starts (later than now while a delay runs)
        double offset = 0;    // clip position at `begin`
        double pausedAt = 0;
        float scale = 1;
        float sentVolume = -1;  // what the backend was told; -1 until the voice was first due
        bool paused = false;
        bool loop = false;    // what the backend was told
        bool sounding = false;  // started on the backend (not while a delay runs or it is unheard)
    };

    bool CanPlay() const;
    void StartMain(const char* mode, double delay);
    void StartOneShot(const std::shared_ptr<AudioClip>& oneShot, const std::string& path, float scale);
    void TraceSound(const char* mode, const std::string& clipPath, float volume, double delay = 0) const;

    double Position(const Voice& v) const;
    bool Waiting(const Voice& v) const;
    bool Ended(const Voice& v, bool loops) const;
    bool MainAlive() const;
    bool OneShotAlive(const Voice& v) const { return !Ended(v, false); }
    float Heard(float scale) const;

    AudioBackend& Backend() const;
    void Sound(Voice& v, bool loops);
    void Silence(Voice& v) const;
    void SilenceAll();
    void UpdateMain();
    void PushVolume(Voice& v);

    float volume_ = 1;
    uint64_t changes_ = 0;
    double nextStart_ = 0;  // where the next play starts, set by SetTime on a quiet source
    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
