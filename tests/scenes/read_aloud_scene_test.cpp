// The sum read aloud in the real task scene, headless: which voice clips play, in what order,
// that no two overlap, that a newer line cuts an older one, the language switch mid-sentence,
// and the tap on the task text that reads the sum again only while the task stands.
#include "level_run.h"

#include "engine/audio/audio_clip.h"
#include "engine/automation/commands.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/services/services.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_state.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/task_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

using game::TaskNumbers::Shown;

namespace {

struct Played {
    double t;
    std::string clip;
};

class ReadAloud : public scene_testing::IdleLevelTest<> {
protected:
    virtual int Difficulty() const { return 1; }
    void SetUp() override {
        scene_testing::LevelRunSettings settings;
        settings.difficulty = Difficulty();
        ASSERT_NO_FATAL_FAILURE(StartLevel(settings));
        reader = level->GetComponent<game::TaskReader>();
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(game::GameState::Instance);
        EXPECT_TRUE(game::GameState::Instance->readAloud) << "on by default";
    }
    void TearDown() override { engine::Services::Localization().ChangeLanguage("en-US"); }

    void Mark() { mark = session->events().size(); }
    // The spoken clips played (and stopped) on the voice source since the mark.
    std::vector<Played> Voice(const char* mode = "play") const {
        std::vector<Played> out;
        const auto& events = session->events();
        for (size_t i = mark; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e["ev"] != "sound" || e["mode"] != mode) continue;
            const std::string clip = e["clip"];
            if (clip.rfind("audio/voice/", 0) == 0) out.push_back({e["t"].get<double>(), clip});
        }
        return out;
    }
    static std::vector<std::string> Clips(const std::vector<Played>& played) {
        std::vector<std::string> out;
        for (const Played& p : played) out.push_back(p.clip);
        return out;
    }
    static std::vector<std::string> Expected(const std::string& language, const std::vector<std::string>& keys) {
        std::vector<std::string> out;
        for (const std::string& key : keys) {
            std::string word = key.substr(key.rfind('.') + 1);
            if (key.rfind("Voice.Number.", 0) == 0) word = "number_" + word;
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            out.push_back("audio/voice/" + language + "/" + word + ".opus");
        }
        return out;
    }
    static double Length(const std::string& clip) {
        auto loaded = engine::AudioClip::Load(clip);
        return loaded ? loaded->lengthAsDouble() : 0;
    }
    // Each clip starts only once the one before has had its whole length.
    static void ExpectNoOverlap(const std::vector<Played>& played) {
        for (size_t i = 1; i < played.size(); ++i)
            EXPECT_GE(played[i].t + 1e-6, played[i - 1].t + Length(played[i - 1].clip))
                << played[i].clip << " starts inside " << played[i - 1].clip;
    }
    bool TapTaskText() {
        return engine::Commands::Run("tap-object Canvas/TaskText", engine::CommandContext{}).ok();
    }

    game::TaskReader* reader = nullptr;
    size_t mark = 0;
};

TEST_F(ReadAloud, EverySumIsReadWordAfterWordInBothLanguages) {
    struct Sum {
        Shown shown;
        bool add;
        std::vector<std::string> words;
    } sums[] = {
        {{3, 4, 7}, true, {"Voice.Number.3", "Voice.Plus", "Voice.Number.4"}},
        {{7, 2, 5}, false, {"Voice.Number.7", "Voice.Minus", "Voice.Number.2"}},
        {{0, 10, 10}, true, {"Voice.Number.0", "Voice.Plus", "Voice.Number.10"}},
        {{100, 35, 65}, false, {"Voice.Number.100", "Voice.Minus", "Voice.Number.35"}},
        {{19, 1, 20}, true, {"Voice.Number.19", "Voice.Plus", "Voice.Number.1"}},
    };
    for (const char* language : {"en-US", "mk"}) {
        ASSERT_TRUE(engine::Services::Localization().ChangeLanguage(language));
        for (const Sum& sum : sums) {
            SCOPED_TRACE(std::string(language) + " " + sum.words.front() + " " + sum.words[1]);
            EXPECT_EQ(game::TaskReader::SumWords(sum.shown, sum.add), sum.words);
            Mark();
            reader->TaskPosed(sum.shown, sum.add);
            RunFor(5);
            const auto played = Voice();
            EXPECT_EQ(Clips(played), Expected(language, sum.words));
            ExpectNoOverlap(played);
            EXPECT_TRUE(Voice("stop").empty()) << "a sentence read to its end stops nothing";
        }
    }
    // The whole equation adds "equals" and the result.
    EXPECT_EQ(game::TaskReader::EquationWords({3, 4, 7}, true),
              (std::vector<std::string>{"Voice.Number.3", "Voice.Plus", "Voice.Number.4", "Voice.Equals",
                                        "Voice.Number.7"}));
}

TEST_F(ReadAloud, APosedTaskIsReadAndANewerLineCutsTheOlder) {
    Mark();
    session->world().bus().Post(nullptr, "NewTask");
    const Shown shown = level->ShownNumbers();
    RunFor(5);
    EXPECT_EQ(Clips(Voice()), Expected("en-US", game::TaskReader::SumWords(shown, level->Add)));

    // A praise line in the middle of a reading: the rest of the sum is not read.
    Mark();
    ASSERT_TRUE(TapTaskText());
    RunFor(0.2);
    ASSERT_EQ(Voice().size(), 1u) << "the first word";
    game::SoundManager::Instance->PlayParot();
    RunFor(4);
    const auto played = Voice();
    ASSERT_EQ(played.size(), 2u) << testing::PrintToString(Clips(played));
    EXPECT_NE(played[1].clip.find("parrot_true"), std::string::npos);

    // And a new sum in the middle of a praise line cuts the praise.
    Mark();
    game::SoundManager::Instance->PlayParot();
    RunFor(0.1);
    reader->TaskPosed({2, 2, 4}, true);
    RunFor(4);
    const auto cut = Voice();
    ASSERT_EQ(cut.size(), 4u) << testing::PrintToString(Clips(cut));
    EXPECT_NE(cut[0].clip.find("parrot_true"), std::string::npos);
    EXPECT_EQ(Clips({cut.begin() + 1, cut.end()}), Expected("en-US", game::TaskReader::SumWords({2, 2, 4}, true)));
    ExpectNoOverlap({cut.begin() + 1, cut.end()});
}

TEST_F(ReadAloud, ALanguageSwitchMidSentenceReadsItAgainInTheNewLanguage) {
    session->world().bus().Post(nullptr, "NewTask");
    const auto words = game::TaskReader::SumWords(level->ShownNumbers(), level->Add);
    RunFor(0.3);
    Mark();
    ASSERT_TRUE(engine::Services::Localization().ChangeLanguage("mk"));
    RunFor(5);
    EXPECT_EQ(Clips(Voice()), Expected("mk", words)) << "from the first word, nothing of English after the switch";
    // Switched with nothing being read, nothing is read; the next tap reads in the new language.
    Mark();
    ASSERT_TRUE(engine::Services::Localization().ChangeLanguage("en-US"));
    RunFor(1);
    EXPECT_TRUE(Voice().empty());
}

TEST_F(ReadAloud, ATapOnTheTaskTextReadsItAgainOnlyWhileTheTaskStands) {
    // The text catches presses only while there is a sum to read; else they go on to what is
    // under it (the rain's balloons fall through it).
    EXPECT_FALSE(level->text->raycastTarget) << "before the first task";
    Mark();
    ASSERT_TRUE(TapTaskText());
    RunFor(2);
    EXPECT_TRUE(Voice().empty()) << "no task yet: the start text is not a sum";

    session->world().bus().Post(nullptr, "NewTask");
    const auto words = Expected("en-US", game::TaskReader::SumWords(level->ShownNumbers(), level->Add));
    RunFor(5);
    EXPECT_TRUE(level->text->raycastTarget);
    Mark();
    ASSERT_TRUE(TapTaskText());
    RunFor(5);
    EXPECT_EQ(Clips(Voice()), words);

    // The answer given: during the result time a tap reads nothing.
    game::GameState::Instance->BaloonFreeToClick = false;  // as the pressed balloon leaves it
    session->world().bus().Post(nullptr, "RightAnswer");
    session->Frame();
    EXPECT_FALSE(level->text->raycastTarget) << "presses go on to the balloons again";
    Mark();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(TapTaskText());
        RunFor(0.5);
    }
    for (const auto& p : Voice()) EXPECT_EQ(p.clip.find("number_"), std::string::npos) << p.clip << " at " << p.t;
}

TEST_F(ReadAloud, NothingIsReadWithTheSwitchOff) {
    game::GameState::Instance->readAloud = false;
    Mark();
    session->world().bus().Post(nullptr, "NewTask");
    RunFor(3);
    ASSERT_TRUE(TapTaskText());
    RunFor(3);
    for (const auto& p : Voice()) EXPECT_EQ(p.clip.find("opus"), std::string::npos) << p.clip;
}

TEST_F(ReadAloud, TheBirdSaysItIsHomeOnceItSettlesInItsHouse) {
    session->world().bus().Post(nullptr, "NewTask");
    RunFor(3);
    level->parrotPositionBranch = static_cast<int32_t>(level->branchList.size()) - 1;  // on the top branch
    Mark();
    game::GameState::Instance->BaloonFreeToClick = false;
    session->world().bus().Post(nullptr, "RightAnswer");
    RunFor(0.4);
    EXPECT_TRUE(Voice().empty()) << "not while it is still flying in";
    RunFor(0.3);
    const auto played = Voice();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_NE(played[0].clip.find("audio/voice/en-US/birdy_house_"), std::string::npos) << played[0].clip;
}

// The quickest difficulty: the next sum comes 2 s after a timeout, while the right answer's
// equation is still being read.
class ReadAloudQuick : public ReadAloud {
protected:
    int Difficulty() const override { return 3; }
};

TEST_F(ReadAloudQuick, TheEquationOfAMissedSumIsHeardWholeAndTheNextSumAfterIt) {
    ASSERT_FLOAT_EQ(level->timeShowResult, 1.75f);
    session->world().bus().Post(nullptr, "NewTask");
    RunFor(3);  // the sum has been read
    const auto equation = Expected("en-US", game::TaskReader::EquationWords(level->ShownNumbers(), level->Add));
    Mark();
    level->timerTask = 0.01f;  // the time runs out
    session->Frame();
    ASSERT_EQ(level->taskStatus, game::TaskManagerAddBirds::kIdle);
    while (level->taskStatus != game::TaskManagerAddBirds::kTaskRunning) session->Frame();
    const auto next = Expected("en-US", game::TaskReader::SumWords(level->ShownNumbers(), level->Add));
    RunFor(4.5);  // within the next task's 5 s
    const auto played = Voice();
    ASSERT_FALSE(played.empty());
    EXPECT_NE(played[0].clip.find("parrot_false"), std::string::npos) << "the verdict's line first";
    std::vector<std::string> heard = Clips({played.begin() + 1, played.end()});
    std::vector<std::string> wanted = equation;
    wanted.insert(wanted.end(), next.begin(), next.end());
    EXPECT_EQ(heard, wanted);
    ExpectNoOverlap(played);
    EXPECT_TRUE(Voice("stop").empty()) << "nothing was cut off";
}

// Every word has a clip in both languages that loads and is short, and all of them together
// stay within the package's budget for them.
TEST(VoiceClips, EveryWordOfASumHasAClipInBothLanguagesWithinTheBudget) {
    engine::Assets::SetRoot(std::string(SKYSUMS_SOURCE_DIR) + "/assets");
    engine::LocalizationService languages;
    std::vector<std::string> keys = {"Voice.Plus", "Voice.Minus", "Voice.Equals"};
    for (int n = 0; n <= 100; ++n) keys.push_back(game::TaskReader::NumberWord(n));
    uintmax_t bytes = 0;
    for (const char* language : {"en-US", "mk"}) {
        ASSERT_TRUE(languages.ChangeLanguage(language));
        for (const std::string& key : keys) {
            const std::string clip = languages.VoiceClip(key);
            ASSERT_EQ(clip.rfind(std::string("audio/voice/") + language + "/", 0), 0u) << language << " " << key;
            auto loaded = engine::AudioClip::Load(clip);
            ASSERT_TRUE(loaded) << clip;
            EXPECT_GT(loaded->length(), 0.2f) << clip;
            EXPECT_LT(loaded->length(), 2.0f) << clip;
            bytes += std::filesystem::file_size(engine::Assets::FullPath(clip));
        }
    }
    EXPECT_LE(bytes, 700u * 1024u);
    engine::Assets::SetRoot("assets");
}

}  // namespace
