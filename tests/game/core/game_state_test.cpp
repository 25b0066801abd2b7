/*
 * Checks how the game state reads, keeps, stores and resets the player's settings and best scores,
 * and how its messages reach the counters of a level. A typical test fills the store, calls Make,
 * which creates the component and runs one frame, and then compares memory, store and trace.
 * Values put into the store before Make are picked up by it; later ones need a call of
 * LoadGameState. The services outlive a single state, so tests that build several states in a loop
 * reset them for each case and use a world of their own.
 */
#include "core_fixture.h"
#include "support/trace_capture.h"

#include "engine/core/game_object.h"
#include "engine/data/json_fields.h"
#include "game/core/game_state.h"
#include "game/core/launch_request.h"

#include <cstdlib>

using namespace game;
using core_testing::CoreTest;
using engine::Services;
using GlobalEnums::ScreenType;
using GlobalStructures::MaxMinTaskValues;

namespace {

// Takes the counter's operations by name, as the real score counter of the level does.
class ScoreAdder final : public engine::Component {
    ENGINE_COMPONENT(ScoreAdder)
public:
    // One entry per call, with the operation's name and its number, so a single comparison shows
    // which operation ran, with what and how often.
    std::vector<std::string> calls;
    void AddScore(int32_t n) { calls.push_back("AddScore " + std::to_string(n)); }
    void AddScoreNoPopUp(int32_t n) { calls.push_back("AddScoreNoPopUp " + std::to_string(n)); }
    // These strings are what a caller by name has to use; renaming a method does not change them.
    static void Operations(engine::OperationTable<ScoreAdder>& ops) {
        ops("AddScore", &ScoreAdder::AddScore);
        ops("AddScoreNoPopUp", &ScoreAdder::AddScoreNoPopUp);
    }
};

// Replaces the process's locale variables for one scope. Clearing the three of them first keeps
// the developer's own shell out of the test, since LC_ALL and LC_MESSAGES take precedence over
// LANG. A null language leaves them unset, which is the case of a device without a locale.
class LocaleGuard {
public:
    explicit LocaleGuard(const char* lang) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(name);
            // The text is copied because the pointer from getenv may go stale once the environment
            // changes. An unset variable is kept as nullopt, apart from one set to an empty text.
            saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        if (lang) setenv("LANG", lang, 1);
    }
    ~LocaleGuard() {
        // A variable that was absent is removed again; setting it to an empty text would leave it
        // present for later tests.
        for (auto& [name, v] : saved_) v ? (void)setenv(name, v->c_str(), 1) : (void)unsetenv(name);
    }

private:
    // The names point to string literals, so they are still valid in the destructor.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class GameStateTest : public CoreTest {
protected:
    // A game state as the Loader makes it: created (settings set), then its first frame.
    GameState& Make() {
        auto* state = world.CreateObject("GameState")->AddComponent<GameState>();
        // The frame matters: before it the localization service still has the device language, as
        // DeviceLanguageAtCreation shows, and after it the language of the state.
        world.Frame(1 / 60.0f);
        return *state;
    }
    engine::KeyValueStore& store() { return Services::Storage(); }
};

}  // namespace

TEST_F(GameStateTest, FirstRunWithEmptyStorage) {
    LocaleGuard locale("mk_MK.UTF-8");  // the device language does not win on a first run
    GameState& state = Make();
    EXPECT_FALSE(state.playMusic);
    EXPECT_EQ(state.levelDificculty, 1);
    // BestScore gives nullopt for a screen that keeps no best, so comparing with 0 also proves
    // that each keyed screen has one.
    for (const auto& key : GameState::kScoreKeys) EXPECT_EQ(state.BestScore(key.screen), 0) << key.key;
    EXPECT_EQ(state.Language, "en-US");
    EXPECT_EQ(Services::Localization().CurrentLanguageCode(), "en-US");
    EXPECT_EQ(state.RatedGame, 0);
    EXPECT_EQ(state.DateLastRateShow, "");
    EXPECT_EQ(state.enumScreenType, ScreenType::MainMenu);
    EXPECT_TRUE(state.gUIfreeToClick);
    EXPECT_FALSE(state.BaloonFreeToClick);
    EXPECT_EQ(Services::Application().targetFrameRate(), 60);
    EXPECT_EQ(state.languageManager, &Services::Localization());
    EXPECT_EQ(GameState::Instance.get(), &state);
    EXPECT_TRUE(state.gameObject()->survivesSceneLoad());
    EXPECT_TRUE(trace.Logged("info", "************** start GameState ***************"));
}

// Looks at the state between its creation and its first frame. The device language has then
// reached the localization service but not the state's own Language, which is still en-US.
TEST_F(GameStateTest, DeviceLanguageAtCreation) {
    struct Case {
        const char* locale;
        const char* line;
        const char* languageAfterCreation;
    } cases[] = {
        {"mk_MK.UTF-8", "The device language [Macedonian] is set to Langmanager.", "mk"},
        {"fr_FR.UTF-8", "The device language is not available in the current application. Loading default.", "en-US"},
        {nullptr, "The device language is not available in the current application. Loading default.", "en-US"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "(no locale)");
        LocaleGuard locale(c.locale);
        // The case before may have left the service in its language. The guard above is already in
        // place, so whatever reads the locale from here on sees this case's value.
        Services::ResetToDefaults();
        // The last two cases expect the same line; without clearing, the third could pass on the
        // line logged by the second.
        trace.Clear();
        // A world per case ends with the case, so the next state is not turned away as a second
        // copy by the single-instance rule.
        engine::World w;
        auto* state = w.CreateObject("GameState")->AddComponent<GameState>();
        EXPECT_TRUE(trace.Logged("info", c.line));
        EXPECT_EQ(Services::Localization().CurrentLanguageCode(), c.languageAfterCreation);
        EXPECT_EQ(state->Language, "en-US");
    }
}

TEST_F(GameStateTest, ValueRangeOfEveryScreen) {
    GameState& state = Make();
    // In the table below only the ranges 20, 50 and 100 have records of their own; the menus, the
    // range-30 levels and TaskOrder share the record of ten.
    const MaxMinTaskValues ten{10, 5, 6, 0}, twenty{20, 14, 15, 8}, fifty{50, 32, 38, 17}, hundred{100, 70, 65, 35};
    const std::pair<ScreenType, MaxMinTaskValues> cases[] = {
        {ScreenType::Quit, ten},          {ScreenType::MainMenu, ten},      {ScreenType::MenuAdd, ten},
        {ScreenType::MenuSub, ten},       {ScreenType::TaskAdd10, ten},     {ScreenType::TaskAdd20, twenty},
        {ScreenType::TaskAdd30, ten},     {ScreenType::TaskAdd50, fifty},   {ScreenType::TaskAdd100, hundred},
        {ScreenType::TaskSub10, ten},     {ScreenType::TaskSub20, twenty},  {ScreenType::TaskSub30, ten},
        {ScreenType::TaskSub50, fifty},   {ScreenType::TaskSub100, hundred}, {ScreenType::TaskOrder, ten},
    };
    for (auto& [screen, expected] : cases) {
        // The screen is set directly, without loading anything, because the range follows from
        // this field alone.
        state.enumScreenType = screen;
        EXPECT_EQ(state.CurrentMaxMinTaskValues(), expected) << GlobalEnums::ToInt(screen);
    }
    // The subtraction records are their own: a template may give them other values.
    state.taskSub20Values = {21, 1, 2, 3};
    state.enumScreenType = ScreenType::TaskSub20;
    EXPECT_EQ(state.calculateMaxMinTaskValues(), (MaxMinTaskValues{21, 1, 2, 3}));
    // The addition record must still read 20, 14, 15, 8 after the subtraction record was changed
    // to 21, 1, 2, 3.
    state.enumScreenType = ScreenType::TaskAdd20;
    EXPECT_EQ(state.calculateMaxMinTaskValues(), twenty);
}

// The store is filled before Make, whose first look at it is what is tested. The two scores
// differ, 30 and 7, so that swapped keys would show, and ScoreAdd10 is left out to show that its
// neighbours do not leak into it.
TEST_F(GameStateTest, LoadingReadsEachKeyByItsRule) {
    store().SetInt("PlayMusic", 1);
    store().SetInt("RatedGame", 1);
    store().SetString("DateLastRateShow", "2024-05-01T10:00:00");
    store().SetInt("ScoreAdd20", 30);
    store().SetInt("ScoreSub100", 7);
    store().SetInt("LevelDificculty", 3);
    store().SetString("Language", "mk");
    GameState& state = Make();
    EXPECT_TRUE(state.playMusic);
    EXPECT_EQ(state.RatedGame, 1);
    EXPECT_EQ(state.DateLastRateShow, "2024-05-01T10:00:00");
    EXPECT_EQ(state.ScoreAdd20, 30);
    EXPECT_EQ(state.ScoreSub100, 7);
    EXPECT_EQ(state.ScoreAdd10, 0);
    EXPECT_EQ(state.levelDificculty, 3);
    EXPECT_EQ(state.Language, "mk");
    EXPECT_EQ(Services::Localization().CurrentLanguageCode(), "mk");
}

// Loads from a store without these keys after memory was changed, which separates two rules:
// music, scores, difficulty and language keep the value in memory, while RatedGame and
// DateLastRateShow go back to 0 and an empty text. The four switches follow the second rule, see
// their own test below.
TEST_F(GameStateTest, AbsentKeysKeepWhatIsInMemoryExceptTheRateUsState) {
    GameState& state = Make();
    state.playMusic = true;
    state.ScoreAdd50 = 9;
    state.levelDificculty = 2;
    state.Language = "mk";
    state.RatedGame = 1;
    state.DateLastRateShow = "yesterday";
    state.LoadGameState();
    EXPECT_TRUE(state.playMusic);
    EXPECT_EQ(state.ScoreAdd50, 9);
    EXPECT_EQ(state.levelDificculty, 2);
    EXPECT_EQ(state.Language, "mk");
    EXPECT_EQ(state.RatedGame, 0);
    EXPECT_EQ(state.DateLastRateShow, "");
}

// Each case stores one odd value in an otherwise fresh store and then checks all the listed
// fields, so a bad value must neither get through nor disturb its neighbours. Values of the wrong
// kind or out of range fall back with a warning; music as 2 or -1 and an unknown language pass
// without one.
TEST_F(GameStateTest, OddStoredValues) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can capture nothing and get the
        // store as an argument.
        void (*put)(engine::KeyValueStore&);
        bool music;
        int32_t difficulty;
        const char* language;
        const char* warning;  // the one warning expected, or nullptr for none
    } cases[] = {
        {"music 2 reads as off", [](engine::KeyValueStore& s) { s.SetInt("PlayMusic", 2); }, false, 1, "en-US", nullptr},
        {"music -1 reads as off", [](engine::KeyValueStore& s) { s.SetInt("PlayMusic", -1); }, false, 1, "en-US",
         nullptr},
        {"music as a text reads as off", [](engine::KeyValueStore& s) { s.SetString("PlayMusic", "1"); }, false, 1,
         "en-US", "stored PlayMusic is the text \"1\", not an integer; using 0"},
        {"difficulty 0 is refused", [](engine::KeyValueStore& s) { s.SetInt("LevelDificculty", 0); }, false, 1,
         "en-US", "stored LevelDificculty 0 is out of range; using 1"},
        {"difficulty 7 is refused", [](engine::KeyValueStore& s) { s.SetInt("LevelDificculty", 7); }, false, 1,
         "en-US", "stored LevelDificculty 7 is out of range; using 1"},
        {"difficulty as a text", [](engine::KeyValueStore& s) { s.SetString("LevelDificculty", "3"); }, false, 1,
         "en-US", "stored LevelDificculty is the text \"3\", not an integer; using 1"},
        {"a score as a text", [](engine::KeyValueStore& s) { s.SetString("ScoreSub50", "lots"); }, false, 1, "en-US",
         "stored ScoreSub50 is the text \"lots\", not an integer; using 0"},
        {"a language as a number", [](engine::KeyValueStore& s) { s.SetInt("Language", 5); }, false, 1, "en-US",
         "stored Language is the integer 5, not a text; using \"en-US\""},
        {"a rate-us date that is no date", [](engine::KeyValueStore& s) { s.SetString("DateLastRateShow", "yesterday"); },
         false, 1, "en-US", "stored DateLastRateShow \"yesterday\" is not a date and time; using \"\""},
        {"an unknown language is kept, the service stays",
         [](engine::KeyValueStore& s) { s.SetString("Language", "xx"); }, false, 1, "xx", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to come before put, so that the value of the case before is gone and the new one
        // lands in the store the state will read.
        Services::ResetToDefaults();
        engine::World w;
        c.put(Services::Storage());
        // Hides the fixture's member of the same name and belongs to this case alone, so warnings
        // of earlier cases are not counted.
        testing_support::TraceCapture trace;
        auto* state = w.CreateObject("GameState")->AddComponent<GameState>();
        w.Frame(1 / 60.0f);
        EXPECT_EQ(state->playMusic, c.music);
        EXPECT_EQ(state->levelDificculty, c.difficulty);
        EXPECT_EQ(state->Language, c.language);
        EXPECT_EQ(state->ScoreSub50, 0);
        EXPECT_EQ(state->DateLastRateShow, "");
        EXPECT_EQ(Services::Localization().CurrentLanguageCode(), "en-US");
        std::vector<std::string> storeWarnings;
        for (const std::string& line : trace.Logs("warning")) {
            // Searching backwards from position 0 can only match at the start, so this is a prefix
            // test; warnings that begin otherwise are left out.
            if (line.rfind("stored ", 0) == 0) storeWarnings.push_back(line);
        }
        if (c.warning) {
            // Comparing the whole list also fails on a second warning, not just on a wrong text.
            EXPECT_EQ(storeWarnings, std::vector<std::string>{c.warning});
        } else {
            // The message is evaluated only when the check fails, and then there is an element 0
            // to print.
            EXPECT_TRUE(storeWarnings.empty()) << storeWarnings[0];
        }
    }
}

// A save compares each best score with the stored one and writes it only if it is higher: 25
// leaves the stored 30 alone, 31 replaces it. Settings are written without such a comparison.
TEST_F(GameStateTest, SavingNeverLowersAStoredBestScore) {
    store().SetInt("ScoreAdd20", 30);
    GameState& state = Make();
    state.ScoreAdd20 = 25;
    state.SaveGameState();
    EXPECT_EQ(store().GetInt("ScoreAdd20"), 30);
    state.ScoreAdd20 = 31;
    state.SaveGameState();
    EXPECT_EQ(store().GetInt("ScoreAdd20"), 31);
    EXPECT_FALSE(store().HasKey("ScoreAdd10"));  // 0 does not beat an absent key (read as 0)
    state.playMusic = true;
    state.SaveGameState();
    EXPECT_EQ(store().GetInt("PlayMusic"), 1);
    // These are written by a save even though the test never changed them.
    for (const char* key : {"RatedGame", "DateLastRateShow", "LevelDificculty", "Language"})
        EXPECT_TRUE(store().HasKey(key)) << key;
    EXPECT_FALSE(store().HasKey("BoomedBaloons"));
    // The current screen is a field of the state too, but a save leaves it out.
    EXPECT_FALSE(store().HasKey("enumScreenType"));
}

TEST_F(GameStateTest, SettingAFieldStoresNothing) {
    GameState& state = Make();
    // Making the state may have touched the store already, so the count is compared with this one
    // and not with zero.
    const size_t storeEvents = trace.Of("store").size();
    state.ScoreAdd20 = 5;
    state.levelDificculty = 3;
    // Gives a save made from a per-frame update the chance to show itself.
    testing_support::RunFrames(world, 3);
    EXPECT_EQ(trace.Of("store").size(), storeEvents);
    EXPECT_FALSE(store().HasKey("ScoreAdd20"));
}

TEST_F(GameStateTest, DeleteEmptiesTheStoreAndTheNextSaveWritesMemoryBack) {
    GameState& state = Make();
    state.ScoreSub50 = 12;
    state.SaveGameState();
    // Deleting empties the store but not memory, so the next save compares 12 with an absent key,
    // which reads as 0, and writes 12 again.
    Post("DeleteGameState");
    EXPECT_FALSE(store().HasKey("ScoreSub50"));
    EXPECT_EQ(state.ScoreSub50, 12);  // memory keeps its values
    Post("SaveGameState");
    EXPECT_EQ(store().GetInt("ScoreSub50"), 12);
}

TEST_F(GameStateTest, ResetPutsMemoryBackButStoredBestScoresStay) {
    GameState& state = Make();
    state.ScoreAdd100 = 40;
    state.playMusic = true;
    state.levelDificculty = 3;
    state.Language = "mk";
    state.SaveGameState();
    Post("ResetProgress");
    EXPECT_EQ(state.ScoreAdd100, 0);
    EXPECT_FALSE(state.playMusic);
    // Memory now holds 0, which does not beat the stored 40, so the best score survives the reset.
    // The settings have no such rule and their defaults overwrite what was stored.
    state.SaveGameState();
    EXPECT_EQ(store().GetInt("ScoreAdd100"), 40);
    EXPECT_EQ(store().GetInt("PlayMusic"), 0);
    EXPECT_EQ(store().GetInt("LevelDificculty"), 1);
    EXPECT_EQ(store().GetString("Language"), "en-US");
}

TEST_F(GameStateTest, RegistersItsNineMessagesAndHasNoPauseHandler) {
    GameState& state = Make();
    for (const char* name : {"Pause", "SetScoreToMenu", "SetScoreToMenuNoPop", "SetBalloonsToMenu",
                             "SetBalloonsNoPopUpToMenu", "SaveGameState", "DeleteGameState", "setMonster1",
                             "ResetProgress"}) {
        const auto* observers = world.bus().Observers(name);
        ASSERT_NE(observers, nullptr) << name;
        // Exactly one observer per name: a second registration would make the state handle a
        // message twice.
        EXPECT_EQ(observers->size(), 1u);
        EXPECT_EQ(observers->front().get(), &state) << name;
    }
    // Post returns how many observers handled the message, not how many are registered: Pause has
    // its one observer and still gives 0, while setMonster1 gives 1.
    EXPECT_EQ(world.bus().Post(nullptr, "Pause"), 0);
    EXPECT_EQ(world.bus().Post(nullptr, "setMonster1"), 1);
}

TEST_F(GameStateTest, PointsGoToTheLevelCountersLookedUpAtEveryMessage) {
    Make();
    struct Case {
        const char* message;
        const char* panel;
        const char* call;
    } cases[] = {
        {"SetScoreToMenu", "ScorePanel", "AddScore 7"},
        {"SetScoreToMenuNoPop", "ScorePanel", "AddScoreNoPopUp 7"},
        {"SetBalloonsToMenu", "ExtraPanel", "AddScore 7"},
        {"SetBalloonsNoPopUpToMenu", "ExtraPanel", "AddScoreNoPopUp 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The panel is made anew for each case. The first two cases share the name ScorePanel, so
        // a state that held on to the counter of the first would leave this one without calls.
        auto* counter = world.CreateObject(c.panel)->AddComponent<ScoreAdder>();
        // Of the four posts only this one carries a 32-bit integer; the type of the data decides,
        // so 7.0f and the text "7" are passed over.
        Post(c.message, int32_t{7});
        Post(c.message);             // a button without data adds nothing
        Post(c.message, 7.0f);       // nor does another kind of data
        Post(c.message, "7");
        EXPECT_EQ(counter->calls, (std::vector<std::string>{c.call}));
        world.Destroy(counter->gameObject());
        // A destroyed object lives on until the end of the frame; without this one, the old panel
        // could still be found by name in the next case.
        world.Frame(1 / 60.0f);
    }
}

TEST_F(GameStateTest, AMissingCounterIsOnlyALogLine) {
    Make();
    // SetScoreToMenuNoPop is not in this table because it stays silent when the counter is
    // missing; it is checked on its own below.
    const std::pair<const char*, const char*> cases[] = {
        {"SetScoreToMenu", "***** aaaaaa  "},
        {"SetBalloonsToMenu", "!!!! ExtraPanel missing !!!"},
        {"SetBalloonsNoPopUpToMenu", "!!!! ExtraPanel missing !!!"},
    };
    for (auto& [message, line] : cases) {
        trace.Clear();
        Post(message, int32_t{3});
        // The full list is compared, so one message may log one info line and no more.
        EXPECT_EQ(trace.Logs("info"), (std::vector<std::string>{line})) << message;
    }
    trace.Clear();
    Post("SetScoreToMenuNoPop", int32_t{3});
    EXPECT_TRUE(trace.Logs("info").empty());
    // A panel without a counter, or an inactive one, counts as missing too.
    world.CreateObject("ScorePanel");
    // Has a working counter but is switched off, so the test can tell an inactive panel from an
    // absent counter.
    engine::GameObject* hidden = world.CreateObject("ExtraPanel");
    hidden->AddComponent<ScoreAdder>();
    hidden->SetActive(false);
    trace.Clear();
    Post("SetScoreToMenu", int32_t{3});
    Post("SetBalloonsToMenu", int32_t{3});
    EXPECT_EQ(trace.Logs("info"), (std::vector<std::string>{"***** aaaaaa  ", "!!!! ExtraPanel missing !!!"}));
    EXPECT_TRUE(hidden->GetComponent<ScoreAdder>()->calls.empty());
}

TEST_F(GameStateTest, ASecondCopyGoesAwayWithoutResettingTheFirst) {
    GameState& first = Make();
    first.Language = "mk";
    first.levelDificculty = 3;
    // The values set here differ from the defaults on purpose: a copy that ran its own setup would
    // bring back en-US and difficulty 1.
    Services::Localization().ChangeLanguage("mk");
    // A Ref turns false once its object is gone, which a raw pointer could not show.
    engine::Ref<engine::GameObject> copy(world.CreateObject("GameState (copy)"));
    copy->AddComponent<GameState>();
    EXPECT_EQ(first.Language, "mk");
    EXPECT_EQ(first.levelDificculty, 3);
    EXPECT_EQ(Services::Localization().CurrentLanguageCode(), "mk");
    EXPECT_TRUE(copy);  // until the end of the frame
    world.Frame(1 / 60.0f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameState::Instance.get(), &first);
    // The copy must leave no observer behind, or a single SaveGameState would be handled twice.
    EXPECT_EQ(world.bus().Observers("SaveGameState")->size(), 1u);
}

TEST_F(GameStateTest, ALanguageFromTheCommandLineIsThisRunsOnly) {
    // Has to be set before Make, which is when the language is chosen. The request is kept per
    // world, so it ends with this test's world.
    world.Local<game::LaunchRequest>().language = "mk";
    store().SetString("Language", "en-US");
    GameState& state = Make();
    EXPECT_EQ(Services::Localization().CurrentLanguageCode(), "mk");
    EXPECT_EQ(state.Language, "en-US");  // the stored choice
    // Saving writes the state's Language and not what the service currently speaks; otherwise mk
    // would become the player's stored choice.
    state.SaveGameState();
    EXPECT_EQ(store().GetString("Language"), "en-US");
}

TEST_F(GameStateTest, TheFourSwitchesLoadAndSaveUnderTheirOwnKeys) {
    struct Switch {
        const char* key;
        // Pointers to members let the same loops run over the four fields; a new switch needs just
        // one more row.
        bool GameState::*field;
        bool byDefault;
    } switches[] = {
        {"ReadAloud", &GameState::readAloud, true},
        {"ShowRightAnswer", &GameState::showRightAnswer, true},
        {"CountingAid", &GameState::countingAid, false},
        {"NoTimeLimit", &GameState::noTimeLimit, false},
    };
    // Absent keys give the defaults, whatever memory held.
    GameState& state = Make();
    for (const Switch& s : switches) {
        EXPECT_EQ(state.*s.field, s.byDefault) << s.key;
        // Flips the field away from its default, so the load below has to assign it and cannot
        // pass by leaving it alone.
        state.*s.field = !s.byDefault;
    }
    state.LoadGameState();
    for (const Switch& s : switches) EXPECT_EQ(state.*s.field, s.byDefault) << s.key;

    // Each stored value reaches only its own switch; anything but 0 or 1 gives the default and a warning.
    for (const Switch& s : switches) {
        for (const int32_t stored : {0, 1, 2, -1}) {
            SCOPED_TRACE(std::string(s.key) + " = " + std::to_string(stored));
            // Removes the value stored for the switch or number before, so that this key is the
            // only one present.
            store().DeleteAll();
            store().SetInt(s.key, stored);
            trace.Clear();
            state.LoadGameState();
            const bool odd = stored != 0 && stored != 1;
            // For example, 2 under ReadAloud gives true and 2 under NoTimeLimit gives false, each
            // with a warning; 0 and 1 are taken as they are, silently.
            EXPECT_EQ(state.*s.field, odd ? s.byDefault : stored == 1);
            EXPECT_EQ(!trace.Logs("warning").empty(), odd);
            for (const Switch& other : switches) {
                // Compares pointers, not texts, which is enough because both entries come from the
                // same array.
                if (other.key == s.key) continue;
                EXPECT_EQ(state.*other.field, other.byDefault) << other.key;
            }
        }
    }

    // Saving writes every switch, a round trip keeps them, and a reset puts the defaults back.
    for (const Switch& s : switches) state.*s.field = !s.byDefault;
    state.SaveGameState();
    // The fallback 7 is neither 0 nor 1, so a key that was not written fails here. ReadAloud, on
    // by default and flipped off, must be stored as 0.
    for (const Switch& s : switches) EXPECT_EQ(store().GetInt(s.key, 7), s.byDefault ? 0 : 1) << s.key;
    state.LoadGameState();
    for (const Switch& s : switches) EXPECT_EQ(state.*s.field, !s.byDefault) << s.key;
    Post("ResetProgress");
    for (const Switch& s : switches) EXPECT_EQ(state.*s.field, s.byDefault) << s.key;
}

TEST_F(GameStateTest, TheSwitchesAreBoundFields) {
    GameState& state = Make();
    // The dump lists fields by their bound names, so a switch that is not bound would be absent
    // from it. One value that is on and one that is off show that it reads the object.
    const nlohmann::json fields = engine::DumpFields(state);
    for (const char* name : {"readAloud", "showRightAnswer", "countingAid", "noTimeLimit"})
        EXPECT_TRUE(fields.contains(name)) << name;
    EXPECT_EQ(fields["readAloud"], true);
    EXPECT_EQ(fields["noTimeLimit"], false);
}

TEST_F(GameStateTest, TheBestScoreOnlyRisesAndSaysWhenItDid) {
    GameState& state = Make();
    struct Step {
        int32_t score;
        bool rose;
        int32_t best;
    };
    // A score has to be strictly higher to count: 12 beats 0, a second 12 and the 7 change
    // nothing, and 30 beats 12.
    const Step steps[] = {{0, false, 0}, {12, true, 12}, {12, false, 12}, {7, false, 12}, {30, true, 30}};
    for (const Step& s : steps) {
        EXPECT_EQ(state.OfferScore(ScreenType::TaskSub20, s.score), s.rose) << s.score;
        EXPECT_EQ(state.ScoreSub20, s.best) << s.score;
        EXPECT_EQ(state.BestScore(ScreenType::TaskSub20), s.best) << s.score;
    }
    EXPECT_EQ(state.ScoreAdd20, 0);  // only the screen's own best
    EXPECT_FALSE(state.OfferScore(ScreenType::MainMenu, 50));  // a menu keeps no best
    EXPECT_EQ(state.BestScore(ScreenType::MainMenu), std::nullopt);
    // The range-30 level is a task screen but keeps no best either; nullopt tells this apart from
    // a best of 0.
    EXPECT_EQ(state.BestScore(ScreenType::TaskAdd30), std::nullopt);
    EXPECT_EQ(store().GetInt("ScoreSub20"), 0);  // offering stores nothing: saving is the screen change's
}
