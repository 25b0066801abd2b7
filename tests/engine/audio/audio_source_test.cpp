/*
 * Drives AudioSource through game time and checks that its playing state and position follow the
 * scaled clock, not the sound device. A test makes sources in the fixture's world, calls their
 * methods, advances time with RunFor or a single world.Frame, and then compares isPlaying, time
 * and the backend's voice count. Some checks come straight after a call and others only after a
 * frame, which shows which effects are immediate. Traced sounds and log lines are read back
 * through Events, and a recording backend stands in where the start offsets matter.
 */
#include "audio_fixture.h"

#include "engine/core/time.h"
#include "engine/data/json_fields.h"
#include "support/status_assert.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <set>

using namespace engine;
using audio_testing::AudioTest;

namespace {

// One frame at 60 per second, for tests that need a single step; it also serves as the tolerance
// where a value may come from this frame or the last.
constexpr float kFrame = 1.0f / 60.0f;

// The checks fall on both sides of the clip's 1.0 s: at 0.5 s and 0.95 s it must still play, at
// 1.1 s it must be over.
TEST_F(AudioTest, ANonLoopingClipPlaysForItsLengthOfGameTime) {
    AudioSource* source = MakeSource(WriteWav("one.wav", 1.0));
    ASSERT_TRUE(source->clip);
    EXPECT_FLOAT_EQ(source->clip->length(), 1.0f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(liveVoices(), 1);
    RunFor(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    RunFor(0.45);
    EXPECT_TRUE(source->isPlaying());
    RunFor(0.15);  // 1.1 s
    EXPECT_FALSE(source->isPlaying());
    // An ended clip reads position 0 again; it does not stay at its length.
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(liveVoices(), 0) << "the backend voice ends with the clip";
}

TEST_F(AudioTest, PlayingStateFollowsGameTimeNotFrames) {
    // Under a slowed clock the clip takes longer in frames; paused time stops it.
    AudioSource* source = MakeSource(WriteWav("one.wav", 1.0));
    Time::SetTimeScale(0.5f);
    source->Play();
    RunFor(1.5);  // 0.75 s of game time
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.75f, 1e-3);
    // At scale 0 the five seconds add no game time, so the clip stays at 0.75 s with 0.25 s left
    // to play.
    Time::SetTimeScale(0);
    RunFor(5);
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(1);
    // 0.75 + 0.3 = 1.05 s of game time, just past the end.
    RunFor(0.3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ALoopingClipWrapsAndPlaysUntilStopped) {
    AudioSource* source = MakeSource(WriteWav("loop.wav", 1.0));
    source->loop = true;
    source->Play();
    // 2.5 s through a 1 s clip wraps twice and leaves the position at 0.5, still on one voice.
    RunFor(2.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    EXPECT_EQ(liveVoices(), 1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(liveVoices(), 0);
}

// On the test's clock the main clip ends at 0.5 s, the first pop at 1.0 s and the second, started
// at 0.5 s, at 1.5 s. The later checks at 1.25 s and 1.55 s fall after each pop's end.
TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainClip) {
    const std::string pop = WriteWav("pop.wav", 1.0);
    AudioSource* source = MakeSource(WriteWav("music.wav", 0.5));
    AssetRef<AudioClip> popClip(pop);
    source->Play();
    source->PlayOneShot(popClip);
    RunFor(0.5);
    source->PlayOneShot(popClip);  // the first pop is half done
    EXPECT_EQ(liveVoices(), 2) << "the main clip has ended, both pops sound";
    EXPECT_EQ(source->clip.path(), "audio/music.wav") << "a one-shot leaves the clip alone";
    EXPECT_EQ(source->time(), 0.0f) << "and the main clip's position";
    RunFor(0.75);  // first pop over
    EXPECT_EQ(liveVoices(), 1);
    EXPECT_TRUE(source->isPlaying()) << "a sounding one-shot counts as playing";
    RunFor(0.3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(liveVoices(), 0);
}

TEST_F(AudioTest, PlayRestartsTheMainClipAndKeepsOneShotsStopEndsAll) {
    // Both clips last 2 s, so nothing ends by itself within the one second run here, and each
    // change in the voice count comes from a call.
    AudioSource* source = MakeSource(WriteWav("music.wav", 2.0));
    const AssetRef<AudioClip> pop(WriteWav("pop.wav", 2.0));
    source->Play();
    source->PlayOneShot(pop);
    RunFor(1.0);
    source->Play();
    EXPECT_NEAR(source->time(), 0.0f, 1e-6);
    // The restarted clip replaces its earlier voice: main clip and one-shot make 2, where a
    // leftover voice would make 3.
    EXPECT_EQ(liveVoices(), 2);
    source->Stop();
    EXPECT_EQ(liveVoices(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedToZeroToOne) {
    AudioSource* source = MakeSource();
    // Pairs of the value given and the value kept. NaN is kept as 0, and the comparison below
    // would fail if NaN were stored, since NaN equals nothing.
    const std::pair<float, float> cases[] = {
        {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {7.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        source->SetVolume(given);
        EXPECT_EQ(source->volume(), kept);
    }
    // The same limit must hold when the field is set by name: 3.5 is kept as 1.
    ASSERT_TRUE(Succeeded(SetField(*source, "volume", 3.5)));
    EXPECT_EQ(source->volume(), 1.0f) << "scene data and the set command are clamped as well";
}

TEST_F(AudioTest, DelayedPlayStartsAfterItsDelay) {
    // The clip should sound from 0.5 s to 1.5 s. The checks at 0.25, 0.75, 1.45 and 1.55 s fall
    // before, inside, just before the end and just after it.
    AudioSource* source = MakeSource(WriteWav("one.wav", 1.0));
    source->PlayDelayed(0.5f);
    RunFor(0.25);
    EXPECT_TRUE(source->isPlaying()) << "a waiting delayed play counts as playing";
    EXPECT_EQ(source->time(), 0.0f);
    EXPECT_EQ(liveVoices(), 0) << "nothing sounds during the delay";
    RunFor(0.5);  // 0.75 s
    EXPECT_EQ(liveVoices(), 1);
    // The position counts from the end of the delay: 0.75 - 0.5 = 0.25.
    EXPECT_NEAR(source->time(), 0.25f, 1e-3);
    RunFor(0.7);  // 1.45 s
    EXPECT_TRUE(source->isPlaying());
    RunFor(0.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(liveVoices(), 0);
}

TEST_F(AudioTest, StopDuringADelayCancelsThePlay) {
    AudioSource* source = MakeSource(WriteWav("one.wav", 1.0));
    source->PlayDelayed(0.5f);
    RunFor(0.25);
    source->Stop();
    // This passes the 0.5 s at which the play was due. Had the delay survived Stop, the clip would
    // now be 0.25 s in and sounding.
    RunFor(0.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(liveVoices(), 0);
}

TEST_F(AudioTest, EveryPlayAndStopIsTraced) {
    AudioSource* source = MakeSource(WriteWav("music.wav", 1.0));
    const AssetRef<AudioClip> pop(WriteWav("pop.wav", 1.0));
    // Set before the first play, so that the source's volume shows in the traced events,
    // multiplied by the one-shot's own scale.
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(pop, 3.0f);
    source->PlayDelayed(0.25f);
    source->Stop();
    source->Stop();  // nothing left to stop: no event
    source->mute = true;
    source->Play();
    const auto sounds = Events("sound");
    // Six calls to play or stop give five events, as the second Stop adds none. This is an ASSERT
    // because the loop below indexes the expected table by the event's position.
    ASSERT_EQ(sounds.size(), 5u);
    const std::tuple<const char*, const char*, float> expected[] = {
        {"play", "audio/music.wav", 0.5f},
        {"one-shot", "audio/pop.wav", 1.0f},  // 0.5 x 3, clamped
        {"delayed", "audio/music.wav", 0.5f},
        {"stop", "audio/music.wav", 0.5f},
        {"play", "audio/music.wav", 0.0f},  // muted: heard at 0
    };
    for (size_t i = 0; i < sounds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sounds[i]["source"], "Stage/Speaker");
        EXPECT_EQ(sounds[i]["mode"], std::get<0>(expected[i]));
        EXPECT_EQ(sounds[i]["clip"], std::get<1>(expected[i]));
        EXPECT_FLOAT_EQ(sounds[i]["volume"].get<float>(), std::get<2>(expected[i]));
    }
    // Index 2 is the delayed play, whose event also carries the delay it was given.
    EXPECT_DOUBLE_EQ(sounds[2]["delay"].get<double>(), 0.25);
}

TEST_F(AudioTest, AMissingOrBrokenClipLogsOnceAndStaysSilent) {
    // An empty path means that no file is written and a missing name is used instead. The cut at
    // 36 bytes keeps the 12-byte RIFF header and the 24-byte format chunk, and ends where the data
    // chunk would begin.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""},
        {"garbage", WriteFile("garbage.wav", "this is not a sound file")},
        {"no data", WriteFile("nodata.wav", audio_testing::MakeWav({}).substr(0, 36))},
    };
    for (const auto& [label, written] : cases) {
        SCOPED_TRACE(label);
        // Each case counts its own errors and sounds, so the events of the case before must go
        // first.
        events.clear();
        const std::string path = written.empty() ? "audio/missing.wav" : written;
        AudioSource* a = MakeSource(path, "A");
        AudioSource* b = MakeSource(path, "B");  // the same file again: no second error
        const auto errors = Events("log", "error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0]["text"].get<std::string>().find(path), std::string::npos);
        EXPECT_FALSE(a->clip);
        a->Play();
        // This reference has a path but no loaded clip. It is traced like a play, unlike the null
        // clip in AOneShotWithoutAClipWarnsAndPlaysNothing, which gives a warning and no sound
        // event.
        b->PlayOneShot(b->clip);
        RunFor(0.1);
        EXPECT_FALSE(a->isPlaying());
        EXPECT_FALSE(b->isPlaying());
        EXPECT_EQ(liveVoices(), 0);
        EXPECT_EQ(Events("sound").size(), 2u) << "the plays are still traced";
    }
}

TEST_F(AudioTest, PutsAnotherClipEndsThePlayingOne) {
    AudioSource* source = MakeSource(WriteWav("a.wav", 2.0));
    source->Play();
    RunFor(0.2);
    source->clip.SetPath(WriteWav("b.wav", 2.0));
    // The playing state changes with the path at once; the voice count is checked only after the
    // next frame.
    EXPECT_FALSE(source->isPlaying());
    world.Frame(kFrame);
    EXPECT_EQ(liveVoices(), 0);
    // The old play had about 1.8 s left, so it cannot simply have run out: the change of clip must
    // have dropped it.
    source->clip.SetPath("audio/a.wav");  // the first clip back: its old play does not resume
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource* source = MakeSource(WriteWav("one.wav", 1.0));
    source->Play();
    RunFor(0.4);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Longer than the whole clip, so a clock that ran on during the pause would have ended it.
    RunFor(2.0);
    EXPECT_NEAR(source->time(), 0.4f, 1e-3);
    EXPECT_EQ(liveVoices(), 1) << "a paused voice is kept";
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 0.4 s before the pause and 0.5 s after it make 0.9 s, still inside the clip; the next 0.15 s
    // lead to 1.05 s, past its end.
    RunFor(0.5);
    EXPECT_TRUE(source->isPlaying());
    RunFor(0.15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SetTimeMovesThePositionOrTheNextStart) {
    AudioSource* source = MakeSource(WriteWav("two.wav", 2.0));
    source->Play();
    RunFor(0.2);
    source->SetTime(1.5f);
    EXPECT_NEAR(source->time(), 1.5f, 1e-6);
    // From 1.5 s this leads to 1.95 s of 2.0, and the 0.1 s after it to 2.05 s.
    RunFor(0.45);
    EXPECT_TRUE(source->isPlaying());
    RunFor(0.1);
    EXPECT_FALSE(source->isPlaying());
    source->SetTime(1.0f);  // quiet source: the next play starts there
    EXPECT_FLOAT_EQ(source->time(), 1.0f);
    source->Play();
    RunFor(0.5);
    // Started at 1.0 by the SetTime before Play: 1.0 + 0.5 = 1.5.
    EXPECT_NEAR(source->time(), 1.5f, 1e-3);
    source->SetTime(99.0f);  // past the end: the clip is over
    // The jump past the end is checked after a frame has run.
    world.Frame(kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
    const std::string path = WriteWav("music.wav", 1.0);
    for (bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake);
        GameObject* object = world.CreateObject("Music");
        // The object is switched off before it gets its source, so the clip and the flag are both
        // in place when the source is first enabled below.
        object->SetActive(false);
        auto* source = object->AddComponent<AudioSource>();
        source->clip.SetPath(path);
        source->playOnAwake = playOnAwake;
        EXPECT_FALSE(source->isPlaying());
        object->SetActive(true);
        EXPECT_EQ(source->isPlaying(), playOnAwake);
    }
}

TEST_F(AudioTest, DisablingOrRemovingASourceSilencesIt) {
    const AssetRef<AudioClip> pop(WriteWav("pop.wav", 2.0));
    AudioSource* disabled = MakeSource(pop.path(), "Disabled");
    AudioSource* removed = MakeSource(pop.path(), "Removed");
    for (AudioSource* s : {disabled, removed}) {
        s->Play();
        s->PlayOneShot(pop);
    }
    // Two sources with a main clip and a one-shot each.
    EXPECT_EQ(liveVoices(), 4);
    disabled->gameObject()->SetActive(false);
    // Deactivating silences the source without waiting for a frame, and the other source keeps its
    // two voices.
    EXPECT_EQ(liveVoices(), 2);
    EXPECT_FALSE(disabled->isPlaying());
    // The removal is checked after a frame, and the pointer to the removed source is not used from
    // here on. One frame is far too short for the 2 s clips to end by themselves.
    world.Destroy(removed->gameObject());
    world.Frame(kFrame);
    EXPECT_EQ(liveVoices(), 0);

    events.clear();
    disabled->Play();  // an inactive source does not play
    EXPECT_FALSE(disabled->isPlaying());
    // Only the refused Play can account for this warning, as the events were cleared just before
    // it.
    EXPECT_EQ(Events("log", "warning").size(), 1u);
}

TEST_F(AudioTest, AOneShotWithoutAClipWarnsAndPlaysNothing) {
    AudioSource* source = MakeSource();
    source->PlayOneShot(std::shared_ptr<AudioClip>());
    source->Play();  // no clip at all: nothing to play, nothing to say
    // One warning for two calls: the null one-shot gives it, and Play on a source without a clip
    // stays quiet.
    EXPECT_EQ(Events("log", "warning").size(), 1u);
    EXPECT_TRUE(Events("sound").empty());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OperationsByName) {
    AudioSource* source = MakeSource(WriteWav("one.wav", 1.0));
    // The delay travels as the notification's argument. After 0.75 s the position is 0.25; had the
    // argument been lost and the clip started at once, it would be 0.75.
    EXPECT_EQ(CallOperation(*source->gameObject(), "PlayDelayed", Notification(nullptr, "PlayDelayed", 0.5f)), 1);
    RunFor(0.75);
    EXPECT_NEAR(source->time(), 0.25f, 1e-3);
    CallOperation(*source->gameObject(), "Stop", Notification(nullptr, "Stop"));
    EXPECT_FALSE(source->isPlaying());
}

// What the sources tell the backend: every start with the position it starts at, and pauses.
class RecordingBackend final : public AudioBackend {
public:
    struct Started {
        VoiceId voice;
        double offset;
    };
    // A history that only grows, so a test can compare its size before and after a step; live and
    // paused hold just the present state.
    std::vector<Started> starts;
    std::set<VoiceId> live, paused;

    const char* name() const override { return "recording"; }
    void Start(VoiceId voice, const AudioClip&, float, bool, double offset) override {
        // Clip, volume and loop are not kept. A start also clears an earlier pause of the same
        // voice, so an id in paused after a start means that Pause was called later.
        starts.push_back({voice, offset});
        live.insert(voice);
        paused.erase(voice);
    }
    // Erasing an id that is not in the set does nothing, so stopping a voice twice leaves the sets
    // right.
    void Stop(VoiceId voice) override { live.erase(voice), paused.erase(voice); }
    void SetVolume(VoiceId, float) override {}
    void Pause(VoiceId voice) override { paused.insert(voice); }
    void Resume(VoiceId voice) override { paused.erase(voice); }
    // Paused voices count as live, since Pause leaves them in the live set.
    int liveVoices() const override { return static_cast<int>(live.size()); }
};

TEST_F(AudioTest, AnUnheardVoiceLeavesTheBackendAndComesBackWhereTheClockIs) {
    auto owned = std::make_unique<RecordingBackend>();
    // Taken before the move below hands the ownership to the audio system; it stays valid while
    // that system keeps this backend.
    RecordingBackend& backend = *owned;
    world.System<AudioSystem>().SetBackend(std::move(owned));
    AudioSource* source = MakeSource(WriteWav("music.wav", 4.0));
    // The whole test takes the clock to little more than 2 s of this 4 s loop before the pause, so
    // the position never wraps and offsets compare directly with time().
    source->loop = true;
    source->mute = true;
    source->Play();
    RunFor(1.0);
    EXPECT_TRUE(source->isPlaying()) << "muted, it plays on, unheard";
    EXPECT_TRUE(backend.starts.empty()) << "the device is not asked to mix silence";

    // Heard again, by the mute switch or by the volume: it starts at the clock's position.
    const std::function<void(bool)> hearing[] = {
        [&](bool heard) { source->mute = !heard; },
        [&](bool heard) {
            // The mute switch's turn ends with the source muted, so this must be undone or the
            // volume alone would not make it heard.
            source->mute = false;
            source->SetVolume(heard ? 0.5f : 0.0f);
        },
    };
    for (const auto& hear : hearing) {
        hear(true);
        world.Frame(kFrame);
        ASSERT_FALSE(backend.starts.empty());
        // Rules out a start from the beginning: by now at least 1 s of the clip has gone by
        // unheard.
        EXPECT_GT(backend.starts.back().offset, 0.5);
        EXPECT_NEAR(backend.starts.back().offset, source->time(), kFrame + 1e-6) << "in this frame or the last";
        EXPECT_EQ(liveVoices(), 1);
        hear(false);
        world.Frame(kFrame);
        EXPECT_EQ(liveVoices(), 0);
        // Moves the clock on while nothing is heard, so the second way of being heard has to start
        // at a new offset.
        RunFor(0.5);
    }

    // Unmuted while paused: back on the backend, paused, until UnPause.
    source->Pause();
    // The loop left the source unmuted at volume 0, so the volume alone makes it heard again.
    source->SetVolume(1);
    world.Frame(kFrame);
    EXPECT_EQ(backend.paused.size(), 1u);
    source->UnPause();
    EXPECT_TRUE(backend.paused.empty());

    // A one-shot heard at nothing keeps the source playing for its length, off the backend.
    source->Stop();
    const AssetRef<AudioClip> pop(WriteWav("pop.wav", 0.5));
    const size_t startsBefore = backend.starts.size();
    // Scale 0 makes the product 0 although the source's volume is 1. The checks at 0.3 s and 0.6 s
    // lie on both sides of the pop's 0.5 s.
    source->PlayOneShot(pop, 0);
    RunFor(0.3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(backend.starts.size(), startsBefore);
    RunFor(0.3);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace

// A window that sleeps while nothing moves wakes for what a source does by the clock: a delayed
// play's start and a clip's end; a looping or paused clip waits for nobody.
TEST_F(AudioTest, ASourceSaysWhenItsDelayEndsAndWhenItsClipEnds) {
    AudioSource* source = MakeSource(WriteWav("beep.wav", 1.0));
    EXPECT_EQ(source->SecondsUntilDue(), kNeverDue) << "silent";
    source->PlayDelayed(0.5f);
    world.Frame(kFrame);
    // Asserted first because the value is dereferenced on the next line, and a source with nothing
    // due has none to give.
    ASSERT_TRUE(source->SecondsUntilDue());
    EXPECT_NEAR(*source->SecondsUntilDue(), 0.5 - kFrame, 1e-6) << "the delay";
    world.AllowLongerFrame(1);
    // This one frame covers the rest of the delay, about 0.483 s, and lands on its end, so the
    // whole 1.0 s of the clip is still ahead.
    world.Frame(0.5 - kFrame);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(source->SecondsUntilDue());
    EXPECT_NEAR(*source->SecondsUntilDue(), 1.0, 1e-6) << "the clip's end";
    Time::SetTimeScale(0.5f);
    // No frame has run since the scale changed, so the answer uses the scale at the time of
    // asking: 1.0 / 0.5 = 2.0.
    EXPECT_NEAR(*source->SecondsUntilDue(), 2.0, 1e-6) << "at half speed, twice as long on the clock";
    Time::SetTimeScale(1);
    world.AllowLongerFrame(2);
    world.Frame(1.0);
    EXPECT_FALSE(source->isPlaying()) << "ended in the frame it was due";
    EXPECT_EQ(source->SecondsUntilDue(), kNeverDue);
    source->loop = true;
    source->Play();
    world.Frame(kFrame);
    EXPECT_EQ(source->SecondsUntilDue(), kNeverDue) << "a loop";
    // With the loop off the clip's end would be due again, so only the pause can explain the
    // answer below.
    source->loop = false;
    source->Pause();
    world.Frame(kFrame);
    EXPECT_EQ(source->SecondsUntilDue(), kNeverDue) << "paused";
}
