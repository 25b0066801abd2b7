// The sound manager: which source each sound plays on, overlapping effects and cutting voices,
// voice lines by category and language, the end-of-stage music and its length, timed plays.
#include "game/audio/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/audio/audio_fixture.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/services/services.h"
#include "game/game.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

using game::SoundManager;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own clip files, world and manager. Source(0) carries the effects, the
// end-of-stage music and the timed plays, Source(1) holds the menu music and Source(2) speaks the
// voice lines, so a test reads a call's result off the matching source.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        engine::RegisterAudioTypes();
        game::RegisterAll();
        engine::Random::Seed(3);
        // These clips last half a second, 30 frames of kFrame, which decides whether a sound is
        // still playing when the next check comes.
        for (const char* clip :
             {"music", "strak1", "strak2", "strak3", "strak4", "pop", "rain", "info", "welldone", "warning",
              "wrong", "newtask", "true1", "true2", "false1", "home1"})
            assets.Write(std::string("audio/") + clip + ".wav", audio_testing::MakeWav({0.5}));
        // The two lengths differ so that a returned length tells which fanfare was drawn. The 4 s
        // one also outlasts the timed plays, so their end can't come from the clip running out.
        assets.Write("audio/fanfare_short.wav", audio_testing::MakeWav({1.5}));
        assets.Write("audio/fanfare_long.wav", audio_testing::MakeWav({4.0}));
        assets.Write("i18n/en-US.json", R"({"code": "en-US", "description": "English", "texts": {}, "voice": {
            "Sound.Parrot.True.1": "audio/true1.wav", "Sound.Parrot.True.2": "audio/true2.wav",
            "Sound.Parrot.False.1": "audio/false1.wav"}})");
        assets.Write("i18n/mk.json", R"({"code": "mk", "description": "Macedonian", "texts": {}, "voice": {
            "Sound.Birdy.House.1": "audio/home1.wav"}})");
        // The root moves to the temporary folder first and the cache is emptied next, so the
        // reload reads the language files written above and not what an earlier test left behind.
        engine::Assets::SetRoot(assets.path());
        engine::Assets::ClearCache();
        engine::Services::Localization().Reload();
        engine::Services::Localization().ChangeLanguage("en-US");
        sounds = Manager("SoundManager");
        // The manager picks up its sources in its first frame; after this a test body may call it
        // straight away.
        Frames(1);
    }

    SoundManager* Manager(const std::string& name, int sources = 3) {
        engine::GameObject* go = world.CreateObject(name);
        // Sources go on before the manager, in the order it will take them. With playOnAwake off,
        // a source that plays was started by a call and not by its own creation.
        for (int i = 0; i < sources; ++i) go->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* m = go->AddComponent<SoundManager>();
        m->audioMusic.SetPath("audio/music.wav");
        m->musicStrak1.SetPath("audio/strak1.wav");
        m->musicStrak2.SetPath("audio/strak2.wav");
        m->musicStrak3.SetPath("audio/strak3.wav");
        m->musicStrak4.SetPath("audio/strak4.wav");
        m->baloonPop.SetPath("audio/pop.wav");
        m->audioExplosionRain.SetPath("audio/rain.wav");
        m->soundInfo.SetPath("audio/info.wav");
        m->soundWellDone.SetPath("audio/welldone.wav");
        m->soundWarning.SetPath("audio/warning.wav");
        m->soundWrongAnswer.SetPath("audio/wrong.wav");
        m->soundNewTask.SetPath("audio/newtask.wav");
        m->audioLastStageFinished = {SoundManager::Clip("audio/fanfare_short.wav"),
                                     SoundManager::Clip("audio/fanfare_long.wav")};
        return m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // The trace keeps adding up until it is cleared, so a test either clears it first or counts a
    // running total.
    std::vector<nlohmann::json> OneShots() const {
        std::vector<nlohmann::json> out;
        for (auto& e : trace.Of("sound"))
            if (e["mode"] == "one-shot") out.push_back(e);
        return out;
    }
    engine::AudioSource& Source(int i) const {
        return *sounds->gameObject()->GetComponents<engine::AudioSource>().at(static_cast<size_t>(i));
    }

    // Members are destroyed in reverse order, so the world goes before the trace and the folder
    // holding its clips.
    testing_support::TempFolder assets;
    testing_support::TraceCapture trace;
    engine::World world;
    SoundManager* sounds = nullptr;

private:
};

TEST_F(SoundManagerTest, FirstFrameTakesTheSourcesInOrderAndHoldsTheMenuMusic) {
    EXPECT_EQ(sounds->audio1.get(), &Source(0));
    EXPECT_EQ(sounds->audio2.get(), &Source(1));
    EXPECT_EQ(sounds->audio1Addition.get(), &Source(2));
    EXPECT_EQ(Source(1).clip.path(), "audio/music.wav");
    EXPECT_FALSE(Source(1).isPlaying()) << "the manager never starts the menu music itself";
    sounds->ChangeMute();
    EXPECT_TRUE(Source(1).mute);
    sounds->ChangeMute();
    EXPECT_FALSE(Source(1).mute);
}

TEST_F(SoundManagerTest, EffectsPlayOnceOnTheFirstSourceAtFullVolume) {
    const struct {
        const char* op;
        std::function<void(SoundManager&)> call;
        const char* clip;
    } cases[] = {
        {"PlaySoundInfo", [](auto& m) { m.PlaySoundInfo(); }, "audio/info.wav"},
        {"PlaySoundWellDone", [](auto& m) { m.PlaySoundWellDone(); }, "audio/welldone.wav"},
        {"PlaySoundWarning", [](auto& m) { m.PlaySoundWarning(); }, "audio/warning.wav"},
        {"PlaySoundWrongAnswer", [](auto& m) { m.PlaySoundWrongAnswer(); }, "audio/wrong.wav"},
        {"PlaySoundNewTask", [](auto& m) { m.PlaySoundNewTask(); }, "audio/newtask.wav"},
        {"PlayExplosionRain", [](auto& m) { m.PlayExplosionRain(); }, "audio/rain.wav"},
        {"PlayBalloonPop", [](auto& m) { m.PlayBalloonPop(); }, "audio/pop.wav"},
        {"PlayStrak1", [](auto& m) { m.PlayStrak1(); }, "audio/strak1.wav"},
        {"PlayStrak2", [](auto& m) { m.PlayStrak2(); }, "audio/strak2.wav"},
        {"PlayStrak3", [](auto& m) { m.PlayStrak3(); }, "audio/strak3.wav"},
        {"PlayStrak4", [](auto& m) { m.PlayStrak4(); }, "audio/strak4.wav"},
    };
    for (const auto& c : cases) {
        trace.Clear();
        // A low volume set beforehand shows that the call itself brings the source back to 1.
        Source(0).SetVolume(0.3f);
        c.call(*sounds);
        const auto shots = OneShots();
        ASSERT_EQ(shots.size(), 1u) << c.op;
        EXPECT_EQ(shots[0]["clip"], c.clip) << c.op;
        EXPECT_EQ(shots[0]["volume"], 1.0) << c.op;
        EXPECT_FLOAT_EQ(Source(0).volume(), 1.0f) << c.op;
        EXPECT_TRUE(Source(0).isPlaying()) << c.op;
        EXPECT_FALSE(Source(2).isPlaying()) << c.op;
    }
}

TEST_F(SoundManagerTest, InterfaceSoundsAreReachedByMessageAndOverlap) {
    for (const char* name :
         {"PlayStrak1", "PlayStrak2", "PlayStrak3", "PlayStrak4", "PlayBalloonPop", "PlayBalloonPop"})
        world.bus().Post(nullptr, name);
    // No frame runs between the posts and this reading: the bus delivers at once, and the shots
    // stand in posting order, so the two pops are entries 4 and 5.
    const auto shots = OneShots();
    ASSERT_EQ(shots.size(), 6u);
    EXPECT_EQ(shots[4]["clip"], "audio/pop.wav");
    EXPECT_EQ(shots[5]["clip"], "audio/pop.wav") << "two pops in one frame both play";
    // The method plays when called directly, yet a message of that name adds nothing, so the
    // running total stays at 6.
    world.bus().Post(nullptr, "PlaySoundWarning");
    EXPECT_EQ(OneShots().size(), 6u) << "not a message the manager listens to";
}

TEST_F(SoundManagerTest, VoiceLinesComeFromTheirCategoryOnTheThirdSourceAndCutTheLastOne) {
    const struct {
        const char* op;
        std::function<void(SoundManager&)> call;
        std::set<std::string> clips;
    } cases[] = {
        {"PlayParot", [](auto& m) { m.PlayParot(); }, {"audio/true1.wav", "audio/true2.wav"}},
        {"PlayBirdy", [](auto& m) { m.PlayBirdy(); }, {"audio/true1.wav", "audio/true2.wav"}},
        {"PlayParotFalseAnswer", [](auto& m) { m.PlayParotFalseAnswer(); }, {"audio/false1.wav"}},
        {"PlayBirdyFalseAnswer", [](auto& m) { m.PlayBirdyFalseAnswer(); }, {"audio/false1.wav"}},
    };
    for (const auto& c : cases) {
        std::set<std::string> heard;
        // Twenty draws under a fixed seed are enough to hear both lines where there are two. One
        // frame passes between them, so each call after the first cuts a half-second line that is
        // still playing.
        for (int i = 0; i < 20; ++i) {
            c.call(*sounds);
            EXPECT_TRUE(Source(2).isPlaying()) << c.op;
            EXPECT_FLOAT_EQ(Source(2).volume(), 1.0f);
            heard.insert(Source(2).clip.path());
            Frames(1);
        }
        EXPECT_EQ(heard, c.clips) << c.op;
        EXPECT_FALSE(Source(0).isPlaying()) << c.op;
    }
    // A new line replaces the one still playing: one main clip, started afresh.
    sounds->PlayParot();
    Frames(10);
    sounds->PlayParotFalseAnswer();
    EXPECT_EQ(Source(2).clip.path(), "audio/false1.wav");
    EXPECT_NEAR(Source(2).time(), 0, 1e-6);
}

TEST_F(SoundManagerTest, ALanguageWithoutLinesOfACategoryPlaysNothing) {
    sounds->PlayBirdyHouse();
    EXPECT_FALSE(Source(2).isPlaying()) << "English has no home line";
    engine::Services::Localization().ChangeLanguage("mk");
    sounds->PlayBirdyHouse();
    EXPECT_TRUE(Source(2).isPlaying());
    EXPECT_EQ(Source(2).clip.path(), "audio/home1.wav");
    // Forty frames outlast the half-second house line; otherwise the next check would find it
    // still playing and could not show that PlayParot started nothing.
    Frames(40);
    sounds->PlayParot();
    EXPECT_FALSE(Source(2).isPlaying()) << "Macedonian, here, has no praise";
}

TEST_F(SoundManagerTest, EndOfStageMusicIsDrawnFromTheListAndReportsItsLength) {
    std::set<float> lengths;
    for (int i = 0; i < 20; ++i) {
        // The returned length is compared exactly with the clip now on the first source. 1.5 and 4
        // have exact float values, so the set ends up with just two entries.
        const float length = sounds->PlayLastStageFinished();
        lengths.insert(length);
        EXPECT_EQ(Source(0).clip->length(), length);
        EXPECT_TRUE(Source(0).isPlaying());
        EXPECT_FLOAT_EQ(Source(0).volume(), 1.0f);
    }
    EXPECT_EQ(lengths, (std::set<float>{1.5f, 4.0f}));
}

TEST_F(SoundManagerTest, EndOfStageMusicWithNothingToPlayReturnsZero) {
    const struct {
        const char* what;
        std::vector<SoundManager::Clip> clips;
    } cases[] = {
        {"an empty list", {}},
        {"a clip whose file is missing", {SoundManager::Clip("audio/none.wav")}},
        {"an unset clip", {SoundManager::Clip()}},
    };
    for (const auto& c : cases) {
        sounds->audioLastStageFinished = c.clips;
        Source(0).Stop();
        EXPECT_EQ(sounds->PlayLastStageFinished(), 0.0f) << c.what;
        EXPECT_FALSE(Source(0).isPlaying()) << c.what;
    }
}

TEST_F(SoundManagerTest, TimedPlayWithFadeRisesHoldsFallsAndEndsWithItsClipRemoved) {
    // The timed play is given no clip: it plays what the first source holds, so that is set first.
    Source(0).clip.SetPath("audio/fanfare_long.wav");
    sounds->PlayWithTimerAndFade(2);
    EXPECT_FLOAT_EQ(sounds->fadeIn, 1.6f);
    EXPECT_FLOAT_EQ(sounds->fadeOut, 0.4f);
    // At frame n, (n - 1) / 60 s have passed, and each ramp takes 0.1 s, six frames. Frame 4 is
    // 0.05 s in, volume 0.5; frame 118 has 0.05 s left, again 0.5; frame 120 has one frame of the
    // six left, 1/6.
    const struct {
        int frame;  // of the timed play, the first being 1
        float volume;
    } cases[] = {{1, 0}, {4, 0.5f}, {7, 1}, {60, 1}, {115, 1}, {118, 0.5f}, {120, 1.0f / 6}};
    int done = 0;
    for (const auto& c : cases) {
        Frames(c.frame - done);
        done = c.frame;
        EXPECT_NEAR(Source(0).volume(), c.volume, 1e-3) << "frame " << c.frame;
        EXPECT_TRUE(Source(0).isPlaying()) << "frame " << c.frame;
    }
    // Frame 121 is the first with the full 2 s passed, so the play ends here and not at frame 120.
    Frames(1);
    EXPECT_FALSE(Source(0).isPlaying());
    EXPECT_FALSE(Source(0).clip);
    EXPECT_FALSE(sounds->timeMode);
    EXPECT_FALSE(sounds->calculateFade);
}

TEST_F(SoundManagerTest, TimedPlayWithoutFadeKeepsTheVolume) {
    Source(0).clip.SetPath("audio/fanfare_long.wav");
    Source(0).SetVolume(0.6f);
    sounds->PlayWithTimer(0.5f);
    // Half a second is 30 frames, but the first frame counts as 0 s, so the sound still plays at
    // frame 30 and ends at 31.
    Frames(30);
    EXPECT_TRUE(Source(0).isPlaying());
    EXPECT_FLOAT_EQ(Source(0).volume(), 0.6f);
    Frames(1);
    EXPECT_FALSE(Source(0).isPlaying());
    EXPECT_FALSE(Source(0).clip);
    EXPECT_NEAR(Source(0).time(), 0, 1e-6);
}

TEST_F(SoundManagerTest, ALaterManagerRemovesItselfAndAShortOneStaysQuiet) {
    // It has all three sources, so it is removed for being second, not for being short of sources.
    Manager("SoundManager (2)");
    Frames(1);
    EXPECT_FALSE(world.Find("SoundManager (2)"));
    EXPECT_EQ(SoundManager::Instance.get(), sounds);
    world.bus().Post(nullptr, "PlayBalloonPop");
    EXPECT_EQ(OneShots().size(), 1u) << "only the first manager hears it";

    // The first manager goes before the short one is made, or that one would remove itself as a
    // duplicate. From here on, sounds and Source() must not be used.
    engine::Destroy(sounds->gameObject());
    Frames(1);
    SoundManager* bare = Manager("Bare", 1);
    // Cutting the list to its first entry leaves only the 1.5 s fanfare to draw.
    bare->audioLastStageFinished.resize(1);
    Frames(1);
    EXPECT_TRUE(trace.Logged("error", "needs three audio sources"));
    // These two need the third and the second source, which this manager lacks; here they only
    // have to return.
    bare->PlayParot();
    bare->ChangeMute();
    EXPECT_EQ(bare->PlayLastStageFinished(), 1.5f) << "the first source is there";
}

}  // namespace
