// Finding SDL2_mixer at the first sound: the library the build found has every function the
// backend calls, a library that cannot stand in for it is refused with a reason that names it,
// and a game that hears nothing never loads it.
#include "audio_fixture.h"

#include <gtest/gtest.h>

#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/mixer_library.h"
#include "engine/audio/silent_audio_backend.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using audio_testing::AudioTest;

namespace {

bool Mapped(const std::string& soname) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("/" + soname) != std::string::npos) return true;
    }
    return false;
}

// Before any test runs: a program that links the mixer has it mapped from the start.
const bool g_mixerMappedAtStart = MixerSoname() && Mapped(MixerSoname());

class MixerLibraryTest : public AudioTest {};

TEST(MixerLibrary, TheLibraryTheBuildFoundHasEveryFunctionOfTheTable) {
    if (!MixerSoname()) GTEST_SKIP() << "this build links the mixer";
    const Result<MixerFunctions> mixer = OpenMixerLibrary(MixerSoname());
    ASSERT_TRUE(mixer) << mixer.error();
#define SKYSUMS_EXPECT_FOUND(name) EXPECT_NE(mixer->name, nullptr) << "Mix_" #name;
    SKYSUMS_MIXER_FUNCTIONS(SKYSUMS_EXPECT_FOUND)
#undef SKYSUMS_EXPECT_FOUND
    EXPECT_EQ(mixer->Init, Mixer()->Init) << "the backend's table is the same library's";
}

TEST(MixerLibrary, ALibraryThatCannotStandInForTheMixerIsRefusedNamingWhy) {
    struct Case {
        std::string soname;
        std::vector<std::string> said;     // each in the reason
        std::vector<std::string> notSaid;  // none in it
    };
    const Case cases[] = {
        {"libno_such_mixer.so.0", {"cannot open the sound library libno_such_mixer.so.0"}, {"lacks"}},
        {SKYSUMS_PARTIAL_MIXER,
         {"the sound library " SKYSUMS_PARTIAL_MIXER " lacks Mix_OpenAudio, Mix_CloseAudio", "Mix_PausedMusic"},
         {"Mix_Init", "Mix_Quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        const Result<MixerFunctions> mixer = OpenMixerLibrary(c.soname);
        ASSERT_FALSE(mixer);
        for (const std::string& text : c.said) EXPECT_NE(mixer.error().find(text), std::string::npos) << mixer.error();
        for (const std::string& text : c.notSaid) EXPECT_EQ(mixer.error().find(text), std::string::npos) << mixer.error();
    }
}

TEST_F(MixerLibraryTest, WithoutTheMixerLibraryTheGamePlaysSilentAndSaysSoOnce) {
    const std::string soname = "libno_such_mixer_for_the_backend.so.0";
    auto install = [&] {
        AudioSystem& audio = world.System<AudioSystem>();
        audio.SetBackend(std::make_unique<SilentAudioBackend>());  // lets go of the device
        audio.SetBackend(MixerAudioBackend::Open(soname));
        ASSERT_STREQ(audio.backend().name(), "mixer");
    };
    install();
    AudioSource* music = MakeSource(WriteWav("music.wav", 3.0));
    const AssetRef<AudioClip> pop(WriteWav("pop.wav", 0.2));
    music->loop = true;
    music->Play();
    music->PlayOneShot(pop);
    RunFor(0.5);
    music->SetTime(2.0f);
    music->PlayOneShot(pop);
    EXPECT_TRUE(music->isPlaying()) << "the game clock keeps the playing state";
    EXPECT_NEAR(music->time(), 2.0f, 1e-3);
    EXPECT_EQ(liveVoices(), 0);
    EXPECT_FALSE(static_cast<MixerAudioBackend&>(world.System<AudioSystem>().backend()).deviceOpen());

    install();  // a world that installs its sound again
    music->Play();
    RunFor(0.1);
    music->Stop();
    const auto warnings = Events("log", "warning");
    ASSERT_EQ(warnings.size(), 1u);
    const std::string text = warnings[0]["text"];
    EXPECT_NE(text.find("cannot open the sound library " + soname), std::string::npos) << text;
    EXPECT_NE(text.find("sounds are silent"), std::string::npos) << text;
    EXPECT_TRUE(Events("log", "error").empty());
}

TEST_F(MixerLibraryTest, TheMixerIsLoadedOnlyOnceASoundIsToBeHeard) {
    if (!MixerSoname()) GTEST_SKIP() << "this build links the mixer";
    EXPECT_FALSE(g_mixerMappedAtStart) << "linked to the program: loaded at every launch";
    if (Mapped(MixerSoname())) GTEST_SKIP() << "an earlier test in this process opened it";
    InstallAudio(world, false);
    AudioSource* music = MakeSource(WriteWav("music.wav", 3.0));
    music->loop = true;
    music->mute = true;  // the menu with its music switched off
    music->Play();
    RunFor(0.2);
    EXPECT_FALSE(Mapped(MixerSoname()));
    music->mute = false;
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(Mapped(MixerSoname()));
    EXPECT_EQ(liveVoices(), 1);
}

}  // namespace
