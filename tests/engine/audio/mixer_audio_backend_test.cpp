// The sound device backend, on SDL's dummy audio driver (the test programs set it): the same
// source code, the same playing state, and voices that really reach the mixer.
#include "audio_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    }
    Trace::SetListener(nullptr);
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs[0]["text"].get<std::string>().find("dummy audio driver"), std::string::npos);
}

}  // namespace
