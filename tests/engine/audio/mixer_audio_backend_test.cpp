// The sound device backend, on SDL's dummy audio driver (the test programs set it): the same
// source code, the same playing state, and voices that really reach the mixer.
#include "audio_fixture.h"

#include <gtest/gtest.h>

#include "engine/audio/mixer_audio_backend.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using audio_testing::AudioTest;

namespace {

class MixerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        InstallAudio(world, false);
        ASSERT_STREQ(world.System<AudioSystem>().backend().name(), "mixer");
    }
};

TEST_F(MixerTest, PlaysAndStopsWithTheSameStateAsTheSilentBackend) {
    // Long enough that the dummy driver, which plays in real time, is still on it.
    AudioSource* source = MakeSource(WriteWav("long.wav", 3.0));
    source->Play();
    EXPECT_EQ(liveVoices(), 1);
    RunFor(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3);
    source->SetTime(2.0f);  // starts again from part-way into the samples
    EXPECT_EQ(liveVoices(), 1);
    source->Stop();
    EXPECT_EQ(liveVoices(), 0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Events("log", "error").empty());
}

TEST_F(MixerTest, ManyOverlappingOneShotsGetChannels) {
    AudioSource* source = MakeSource();
    const AssetRef<AudioClip> pop(WriteWav("pop.wav", 3.0));
    for (int i = 0; i < 40; ++i) source->PlayOneShot(pop, 0.1f);
    EXPECT_EQ(liveVoices(), 40) << "more than the mixer's first channels";
    source->Stop();
    EXPECT_EQ(liveVoices(), 0);
}

TEST_F(MixerTest, DecodesOggVorbisAndOggOpus) {
    const std::pair<const char*, float> files[] = {
        {"tone_16538_frames_22050hz.ogg", 0.75f},
        {"tone_24000_frames_at_48khz.opus", 0.5f},
    };
    for (const auto& [file, seconds] : files) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(SKYSUMS_SOURCE_DIR) + "/tests/engine/audio/data/" + file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        AudioSource* source = MakeSource(WriteFile(file, bytes));
        ASSERT_TRUE(source->clip);
        EXPECT_NEAR(source->clip->length(), seconds, 1e-4);
        source->loop = true;
        source->Play();
        EXPECT_EQ(liveVoices(), 1);
        EXPECT_TRUE(Events("log", "error").empty());
        source->Stop();
    }
}

TEST_F(MixerTest, AClipTheMixerCannotDecodeLogsOnceAndKeepsTheGameClock) {
    // Headers the clip reader understands, samples the mixer does not (an unknown encoding).
    audio_testing::WavShape shape;
    shape.format = 0x2222;
    AudioSource* source = MakeSource(WriteFile("odd.wav", audio_testing::MakeWav(shape)));
    ASSERT_TRUE(source->clip);
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_EQ(liveVoices(), 0);
    EXPECT_TRUE(source->isPlaying()) << "the playing state does not depend on the device";
    const auto errors = Events("log", "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["text"].get<std::string>().find("audio/odd.wav"), std::string::npos);
}

MixerAudioBackend& Mixer(World& world) {
    return static_cast<MixerAudioBackend&>(world.System<AudioSystem>().backend());
}

TEST_F(MixerTest, AClipIsDecodedOnItsFirstPlayAndLetGoAtASceneChangeOnceIdle) {
    MixerAudioBackend& mixer = Mixer(world);
    AudioSource* music = MakeSource(WriteWav("long.wav", 3.0));
    AudioSource* effects = MakeSource();
    const AssetRef<AudioClip> pop(WriteWav("pop.wav", 0.1));
    EXPECT_EQ(mixer.decodedBytes(), 0u) << "loading reads the headers only";

    music->Play();
    effects->PlayOneShot(pop);
    effects->PlayOneShot(pop);
    EXPECT_EQ(mixer.decodedClips(), 2) << "one decoding per file";
    EXPECT_GT(mixer.decodedBytes(), 0u);
    RunFor(0.2);  // the pops are over

    world.SetActiveScene(world.NewSceneHandle());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(mixer.decodedClips(), 1) << "the music still plays";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(liveVoices(), 1);

    music->Stop();
    world.SetActiveScene(world.NewSceneHandle());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(mixer.decodedClips(), 0);
    EXPECT_EQ(mixer.decodedBytes(), 0u);

    effects->PlayOneShot(pop);  // decoded again when it is wanted again
    EXPECT_EQ(liveVoices(), 1);
    EXPECT_EQ(mixer.decodedClips(), 1);
    EXPECT_TRUE(Events("log", "error").empty());
}

TEST_F(MixerTest, IdleClipsBeyondTheBudgetGoLeastRecentlyPlayedFirst) {
    MixerAudioBackend& mixer = Mixer(world);
    AudioSource* voice = MakeSource();
    // One second is 44100 stereo frames of 16 bits once decoded: 176 kB. Twenty of them are more
    // than the budget of idle clips holds.
    std::vector<AssetRef<AudioClip>> words;
    for (int i = 0; i < 20; ++i) words.emplace_back(WriteWav("word" + std::to_string(i) + ".wav", 1.0));
    AudioSource* held = MakeSource(WriteWav("held.wav", 2.0));
    held->loop = true;
    held->Play();  // played first, but in use all along
    const size_t heldBytes = mixer.decodedBytes();
    for (const auto& word : words) {
        voice->PlayOneShot(word);
        voice->Stop();
    }
    const size_t oneWord = (mixer.decodedBytes() - heldBytes) / static_cast<size_t>(mixer.decodedClips() - 1);
    voice->PlayOneShot(words[0]);  // the first word again, now the most recent
    voice->Stop();
    voice->PlayOneShot(words[19]);
    voice->Stop();
    const size_t idle = mixer.decodedBytes() - heldBytes;
    // A start trims the idle ones to the budget; the clip it started has gone idle since.
    EXPECT_LE(idle, MixerAudioBackend::kIdleDecodedBytes + oneWord);
    EXPECT_GT(idle, MixerAudioBackend::kIdleDecodedBytes - oneWord) << "as many recent ones as fit are kept";
    EXPECT_TRUE(mixer.holdsDecoded(*held->clip.get()));
    EXPECT_TRUE(mixer.holdsDecoded(*words[0].get()));
    EXPECT_TRUE(mixer.holdsDecoded(*words[18].get()));
    EXPECT_FALSE(mixer.holdsDecoded(*words[1].get()));
    EXPECT_TRUE(held->isPlaying());
    EXPECT_EQ(liveVoices(), 1);
}

TEST_F(MixerTest, MusicStreamsFromItsFileAndASecondPieceFallsBackToSamples) {
    MixerAudioBackend& mixer = Mixer(world);
    const double seconds = MixerAudioBackend::kStreamFromSeconds + 2;
    AudioSource* menu = MakeSource(WriteWav("menu.wav", seconds), "Menu");
    AudioSource* level = MakeSource(WriteWav("level.wav", seconds), "Level");
    menu->loop = true;
    menu->Play();
    EXPECT_TRUE(mixer.streaming());
    EXPECT_EQ(mixer.decodedBytes(), 0u) << "nothing of it is decoded up front";
    EXPECT_EQ(liveVoices(), 1);
    menu->SetTime(5.0f);  // a start part-way streams from there
    EXPECT_TRUE(mixer.streaming());
    menu->Pause();
    EXPECT_EQ(liveVoices(), 1) << "a paused stream is kept";
    menu->UnPause();

    level->Play();  // the one stream is taken
    EXPECT_EQ(mixer.decodedClips(), 1);
    EXPECT_EQ(liveVoices(), 2);
    menu->Stop();
    EXPECT_FALSE(mixer.streaming());
    EXPECT_EQ(liveVoices(), 1);
    level->Stop();
    level->Play();  // the stream is free again
    EXPECT_TRUE(mixer.streaming());
    EXPECT_TRUE(Events("log", "error").empty());
}

TEST_F(MixerTest, TheDeviceOpensWithTheFirstVoiceThatCanBeHeard) {
    MixerAudioBackend& mixer = Mixer(world);
    AudioSource* music = MakeSource(WriteWav("music.wav", 3.0));
    music->loop = true;
    music->mute = true;  // the menu with its music switched off
    music->Play();
    RunFor(0.2);
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_TRUE(music->isPlaying());
    music->mute = false;
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(mixer.deviceOpen());
    EXPECT_EQ(liveVoices(), 1);
}

TEST_F(MixerTest, TheDeviceClosesWhenNothingHasSoundedForAWhileAndOpensForTheNextVoice) {
    MixerAudioBackend& mixer = Mixer(world);
    mixer.CloseWhenQuietFor(0);
    AudioSource* music = MakeSource(WriteWav("music.wav", 3.0));
    AudioSource* paused = MakeSource(WriteWav("paused.wav", 3.0));
    music->loop = true;
    music->Play();
    paused->Play();
    paused->Pause();
    RunFor(0.1);
    EXPECT_TRUE(mixer.deviceOpen()) << "while anything plays";
    music->mute = true;  // switched off with M
    RunFor(0.1);
    EXPECT_TRUE(mixer.deviceOpen()) << "a paused voice may go on";
    paused->Stop();
    world.Frame(1.0f / 60.0f);
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_EQ(mixer.decodedBytes(), 0u);
    EXPECT_TRUE(music->isPlaying()) << "the music plays on, unheard";

    music->mute = false;  // switched on again
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(mixer.deviceOpen());
    EXPECT_EQ(liveVoices(), 1);
    mixer.CloseWhenQuietFor(60'000);
    music->Stop();
    RunFor(0.1);
    EXPECT_TRUE(mixer.deviceOpen()) << "not quiet for long enough";
    EXPECT_TRUE(Events("log", "error").empty());
}

TEST_F(MixerTest, InstallingAgainReopensTheDevice) {
    InstallAudio(world, false);
    EXPECT_STREQ(world.System<AudioSystem>().backend().name(), "mixer");
    InstallAudio(world, true);
    EXPECT_STREQ(world.System<AudioSystem>().backend().name(), "silent");
}

TEST(MixerFallback, ADriverThatCannotOpenFallsBackToTheDummyDriver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::vector<nlohmann::json> logs;
    Trace::SetListener([&](const nlohmann::json& e) {
        if (e["ev"] == "log") logs.push_back(e);
    });
    {
        World world;
        InstallAudio(world, false);
        EXPECT_STREQ(world.System<AudioSystem>().backend().name(), "mixer");
        EXPECT_TRUE(logs.empty()) << "the device opens with the first sound";
        const AudioClip clip("audio/none.wav", "/nonexistent/none.wav", SoundInfo{8000, 1, 8000});
        world.System<AudioSystem>().backend().Start(1, clip, 1, false, 0);
    }
    Trace::SetListener(nullptr);
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs[0]["text"].get<std::string>().find("dummy audio driver"), std::string::npos);
}

}  // namespace

// A quiet window sleeps between frames, so the frame after a sound ends may come long after:
// the device still closes its quiet time after the sound stopped (counted from the stop, not
// from the last frame that saw it sounding), and says when, so the window wakes for it.
TEST_F(MixerTest, TheDeviceSaysWhenItClosesCountedFromTheLastSoundsStop) {
    using std::chrono::milliseconds;
    MixerAudioBackend& mixer = Mixer(world);
    AudioSystem& audio = world.System<AudioSystem>();
    mixer.CloseWhenQuietFor(300);
    AudioSource* click = MakeSource(WriteWav("click.wav", 0.2));
    click->Play();
    world.Frame(1.0 / 60);
    ASSERT_TRUE(mixer.deviceOpen());
    ASSERT_TRUE(audio.SecondsUntilDue());
    EXPECT_NEAR(*audio.SecondsUntilDue(), 0.2 - 1.0 / 60, 1e-6) << "while it sounds, its end is what is due";
    std::this_thread::sleep_for(milliseconds(250));  // the window slept past the click's end
    world.AllowLongerFrame(1);
    world.Frame(0.25);
    EXPECT_EQ(liveVoices(), 0);
    ASSERT_TRUE(audio.SecondsUntilDue());
    EXPECT_NEAR(*audio.SecondsUntilDue(), 0.3, 0.03) << "the quiet is counted from the stop";
    std::this_thread::sleep_for(milliseconds(200));
    world.Frame(0.2);
    EXPECT_TRUE(mixer.deviceOpen()) << "not quiet for long enough yet";
    std::this_thread::sleep_for(milliseconds(static_cast<int>(*audio.SecondsUntilDue() * 1000) + 5));
    world.Frame(0.1);
    EXPECT_FALSE(mixer.deviceOpen()) << "closed in the frame it was due";
    EXPECT_EQ(audio.SecondsUntilDue(), kNeverDue);
}
