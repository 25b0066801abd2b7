/*
 * Keeps the settings, best scores and language for the whole run, stores them under named keys,
 * and passes points from the bus to the counters of the level scene. Awake sets the defaults, then
 * Start registers the messages and loads stored values over them, so loading relies on that order
 * for its fallbacks. Two tables tie storage keys to scores and switches, and reset, load and save
 * walk both. Points arrive as notifications, are unpacked to an integer and go by name to a
 * ScoreAdder found in the current world. Changes stay in memory until SaveGameState runs.
 */
#include "game/core/game_state.h"

#include "engine/base/local_date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/messages/notification_bus.h"
#include "engine/services/services.h"
#include "game/core/launch_request.h"
#include "game/core/single_instance.h"

namespace game {

using GlobalEnums::ScreenType;

// Reset, load and save dereference what BestScoreOf gives for each row without a check, so a
// screen added here also needs its case in BestField; otherwise the reset in Awake would write
// through a null pointer. The strings are the keys of values already stored: after a rename, the
// old score is no longer found.
const GameState::ScoreKey GameState::kScoreKeys[8] = {
    {"ScoreAdd10", ScreenType::TaskAdd10}, {"ScoreAdd20", ScreenType::TaskAdd20},
    {"ScoreAdd50", ScreenType::TaskAdd50}, {"ScoreAdd100", ScreenType::TaskAdd100},
    {"ScoreSub10", ScreenType::TaskSub10}, {"ScoreSub20", ScreenType::TaskSub20},
    {"ScoreSub50", ScreenType::TaskSub50}, {"ScoreSub100", ScreenType::TaskSub100},
};

// Each row ties a storage key to a member pointer and a default, which lets one loop serve all the
// switches. A new row is reset, loaded and saved without further code, once its field exists and
// the array size is raised.
const GameState::SwitchKey GameState::kSwitchKeys[4] = {
    {"ReadAloud", &GameState::readAloud, true},
    {"ShowRightAnswer", &GameState::showRightAnswer, true},
    {"CountingAid", &GameState::countingAid, false},
    {"NoTimeLimit", &GameState::noTimeLimit, false},
};

namespace {
constexpr int32_t kLowestDifficulty = 1;
constexpr int32_t kHighestDifficulty = 3;

using engine::KeyValueStore;

// A stored value of the wrong kind (a text under a number's key, or the other way round) is not
// used; one warning names the key, what was found and what is used instead.
int32_t StoredInt(const KeyValueStore& store, const char* key, int32_t fallback) {
    // An absent key is not of kind Text, so it goes on to GetInt, which gives the fallback without
    // a warning.
    if (store.KindOf(key) == KeyValueStore::Kind::Text) {
        engine::Log::Warning(std::string("stored ") + key + " is the text \"" + store.GetString(key) +
                             "\", not an integer; using " + std::to_string(fallback));
        return fallback;
    }
    return store.GetInt(key, fallback);
}

std::string StoredText(const KeyValueStore& store, const char* key, const std::string& fallback) {
    // The mirror of StoredInt: the integer 5 under "Language" keeps the language in memory and
    // logs a warning that shows the 5.
    if (store.KindOf(key) == KeyValueStore::Kind::Integer) {
        engine::Log::Warning(std::string("stored ") + key + " is the integer " + std::to_string(store.GetInt(key)) +
                             ", not a text; using \"" + fallback + "\"");
        return fallback;
    }
    return store.GetString(key, fallback);
}

// The rate-us prompt reads the date back; a text that is no date would count as "never shown"
// without a word.
std::string StoredDate(const KeyValueStore& store, const char* key) {
    std::string text = StoredText(store, key, "");
    // An empty text is the normal state before the prompt was first shown, so it passes without a
    // warning.
    if (text.empty() || engine::ParseLocalDateTime(text)) return text;
    engine::Log::Warning(std::string("stored ") + key + " \"" + text + "\" is not a date and time; using \"\"");
    return "";
}

}  // namespace

void GameState::Awake() {
    // A second copy goes away at the end of the frame; it must not reset the settings and the
    // language of the one in use on its way out.
    if (ApplySingleInstanceRule(*this, Instance, ManagerKind::GameState)) InitializeGameState();
}

void GameState::Start() {
    engine::Log::Info("************** start GameState ***************");
    // Apart from "Pause", each name here has an entry of the same spelling in Operations; a new
    // message needs both.
    for (const char* name : {"Pause", "SetScoreToMenu", "SetScoreToMenuNoPop", "SetBalloonsToMenu",
                             "SetBalloonsNoPopUpToMenu", "SaveGameState", "DeleteGameState", "setMonster1",
                             "ResetProgress"})
        engine::Bus().Register(this, name);
    // Loading ends by switching to the stored language, so it must come before the launch request
    // is applied, or it would undo that request.
    LoadGameState();
    // A language asked for on the command line is this run's only: `Language` keeps the stored
    // choice, so later runs start as before unless the child switches language in the menu.
    const std::string& requested = RequestedAtLaunch().language;
    if (!requested.empty()) engine::Services::Localization().ChangeLanguage(requested);
}

// Lets a call that reaches another copy act on the instance in use; before there is one, the
// object stands in for it.
GameState& GameState::Recorded() { return Instance ? *Instance : *this; }

void GameState::SetSwitchesToDefaults() {
    for (const SwitchKey& s : kSwitchKeys) this->*s.field = s.byDefault;
}

void GameState::InitializeGameState() {
    engine::Services::Application().SetTargetFrameRate(60);
    for (const ScoreKey& s : kScoreKeys) *BestScoreOf(s.screen) = 0;
    playMusic = false;
    gUIfreeToClick = true;
    RatedGame = 0;
    enumScreenType = ScreenType::MainMenu;
    levelDificculty = 1;
    SetSwitchesToDefaults();
    Recorded().Language = "en-US";

    languageManager = &engine::Services::Localization();
    const auto device = languageManager->DeviceLanguageIfSupported();
    // The defaults are all set by now. Anything added below this return is skipped on a device
    // whose language is not supported.
    if (!device) {
        engine::Log::Info("The device language is not available in the current application. Loading default.");
        return;
    }
    languageManager->ChangeLanguageByDescription(device->description);
    engine::Log::Info("The device language [" + device->description + "] is set to Langmanager.");
}

void GameState::LoadGameState() {
    const engine::KeyValueStore& store = engine::Services::Storage();
    GameState& state = Recorded();
    // Without the key the setting in memory stays. With it, only 1 means on: a 0, a 2 or a text
    // all turn the music off.
    if (store.HasKey("PlayMusic")) state.playMusic = StoredInt(store, "PlayMusic", 0) == 1;
    // Unlike the scores below, an absent key gives 0 here and not the value in memory.
    state.RatedGame = StoredInt(store, "RatedGame", 0);
    state.DateLastRateShow = StoredDate(store, "DateLastRateShow");
    for (const ScoreKey& s : kScoreKeys) {
        int32_t& score = *state.BestScoreOf(s.screen);
        // The value in memory is only the fallback; a stored score replaces it even when it is
        // lower.
        score = StoredInt(store, s.key, score);
    }
    const int32_t difficulty = StoredInt(store, "LevelDificculty", state.levelDificculty);
    // A stored 7 while the level is 1 logs a warning and leaves the level at 1.
    if (difficulty < kLowestDifficulty || difficulty > kHighestDifficulty) {
        // The task level indexes its speeds by difficulty; a value from outside would break it.
        engine::Log::Warning("stored LevelDificculty " + std::to_string(difficulty) + " is out of range; using " +
                             std::to_string(state.levelDificculty));
    } else {
        state.levelDificculty = difficulty;
    }
    state.Language = StoredText(store, "Language", state.Language);
    // The switches came after the first stored files: an absent key gives the switch's default.
    for (const SwitchKey& s : kSwitchKeys) {
        const int32_t stored = StoredInt(store, s.key, s.byDefault ? 1 : 0);
        if (stored != 0 && stored != 1)
            engine::Log::Warning(std::string("stored ") + s.key + " " + std::to_string(stored) +
                                 " is neither 0 nor 1; using " + (s.byDefault ? "1" : "0"));
        // A stored 2 counts as no answer: readAloud becomes true and countingAid false, each its
        // own default.
        state.*s.field = stored == 0 || stored == 1 ? stored == 1 : s.byDefault;
    }
    // Has to follow the reading of Language above, since it applies whatever that left in the
    // field.
    engine::Services::Localization().ChangeLanguage(state.Language);
}

void GameState::SaveGameState() {
    engine::KeyValueStore& store = engine::Services::Storage();
    store.SetInt("PlayMusic", playMusic ? 1 : 0);
    store.SetInt("RatedGame", RatedGame);
    store.SetString("DateLastRateShow", DateLastRateShow);
    // A best score is written only when it beats the stored one, so saving never lowers it.
    for (const ScoreKey& s : kScoreKeys) {
        const int32_t score = *BestScoreOf(s.screen);
        // With 70 stored and 50 in memory the 70 stays. An absent key reads as 0, so a score of 0
        // is not written at all.
        if (store.GetInt(s.key, 0) < score) store.SetInt(s.key, score);
    }
    store.SetInt("LevelDificculty", levelDificculty);
    store.SetString("Language", Language);
    for (const SwitchKey& s : kSwitchKeys) store.SetInt(s.key, this->*s.field ? 1 : 0);
}

// Empties the store but leaves the fields in memory as they are, so a SaveGameState right after it
// writes them back.
void GameState::DeleteGameState() { engine::Services::Storage().DeleteAll(); }

// Resets memory and leaves the store alone. Because saving only raises best scores, the stored
// ones outlast a reset unless DeleteGameState has also run.
void GameState::ResetProgress() { InitializeGameState(); }

GameState::MaxMinTaskValues GameState::calculateMaxMinTaskValues() const {
    // The screen and its limits are both read from the instance in use, so a call on another copy
    // gives the same answer.
    const GameState& state = Instance ? *Instance : *this;
    switch (state.enumScreenType) {
        case ScreenType::TaskAdd20: return state.taskAdd20Values;
        case ScreenType::TaskAdd50: return state.taskAdd50Values;
        case ScreenType::TaskAdd100: return state.taskAdd100Values;
        case ScreenType::TaskSub10: return state.taskSub10Values;
        case ScreenType::TaskSub20: return state.taskSub20Values;
        case ScreenType::TaskSub50: return state.taskSub50Values;
        case ScreenType::TaskSub100: return state.taskSub100Values;
        // Covers TaskAdd10, which has no case of its own, and also screens that are not tasks,
        // such as MainMenu; callers always get a usable range object.
        default: return state.taskAdd10Values;
    }
}

bool GameState::OfferScore(ScreenType screen, int32_t score) {
    int32_t* best = BestScoreOf(screen);
    // A tie is not a new best: against 40, an offer of 40 returns false and 41 is kept. A screen
    // without a best score also returns false.
    if (!best || *best >= score) return false;
    *best = score;
    return true;
}

namespace {
// The field of `screen`'s best score in `state`, const or not; nullptr for a screen without one.
template <class State>
auto BestField(State& state, GlobalEnums::ScreenType screen) -> decltype(&state.ScoreAdd10) {
    using GlobalEnums::ScreenType;
    // State is deduced as const when BestScore calls this, so one switch yields a read-only
    // pointer there and a writable one for BestScoreOf.
    switch (screen) {
        case ScreenType::TaskAdd10: return &state.ScoreAdd10;
        case ScreenType::TaskAdd20: return &state.ScoreAdd20;
        case ScreenType::TaskAdd50: return &state.ScoreAdd50;
        case ScreenType::TaskAdd100: return &state.ScoreAdd100;
        case ScreenType::TaskSub10: return &state.ScoreSub10;
        case ScreenType::TaskSub20: return &state.ScoreSub20;
        case ScreenType::TaskSub50: return &state.ScoreSub50;
        case ScreenType::TaskSub100: return &state.ScoreSub100;
        default: return nullptr;
    }
}
}  // namespace

int32_t* GameState::BestScoreOf(ScreenType screen) { return BestField(*this, screen); }

std::optional<int32_t> GameState::BestScore(ScreenType screen) const {
    // An empty result means the screen keeps no best score, which differs from 0, the value of a
    // task after a reset.
    if (const int32_t* best = BestField(*this, screen)) return *best;
    return std::nullopt;
}

// ---- the menu counters ----------------------------------------------------------------------

void GameState::SetScoreToMenu(const engine::Notification& info) {
    // A notification that carries no integer is dropped silently, here and in the three handlers
    // below.
    if (auto points = info.data.asInt()) SetScoreToMenuInternalMethod(*points);
}
void GameState::SetScoreToMenuNoPop(const engine::Notification& info) {
    if (auto points = info.data.asInt()) SetScoreToMenuNoPopInternalMethod(*points);
}
void GameState::SetBalloonsToMenu(const engine::Notification& info) {
    if (auto points = info.data.asInt()) SetBalloonsToMenuInternalMethod(*points);
}
void GameState::SetBalloonsNoPopUpToMenu(const engine::Notification& info) {
    // For example, a ScoreBalloonEmptyScroller with scoreValue 5 posts this message, and the 5
    // ends up in AddScoreNoPopUp on "ExtraPanel".
    if (auto points = info.data.asInt()) SetBalloonsNoPopUpToMenuInternalMethod(*points);
}

void GameState::SetScoreToMenuInternalMethod(int32_t localScore) {
    AddToCounter("ScorePanel", "AddScore", localScore, "***** aaaaaa  ");
}
void GameState::SetScoreToMenuNoPopInternalMethod(int32_t localScore) {
    // With nullptr as the last argument a missing panel goes unlogged; the other three callers
    // pass a line to log.
    AddToCounter("ScorePanel", "AddScoreNoPopUp", localScore, nullptr);
}
void GameState::SetBalloonsToMenuInternalMethod(int32_t localStarts) {
    AddToCounter("ExtraPanel", "AddScore", localStarts, "!!!! ExtraPanel missing !!!");
}
void GameState::SetBalloonsNoPopUpToMenuInternalMethod(int32_t localStarts) {
    AddToCounter("ExtraPanel", "AddScoreNoPopUp", localStarts, "!!!! ExtraPanel missing !!!");
}

// The counters belong to the level scene, which this manager outlives: look them up every time.
void GameState::AddToCounter(const char* panel, const char* operation, int32_t amount, const char* missingLine) {
    engine::GameObject* object = engine::World::Current().Find(panel);
    // The counter is found by its type name and called by operation name, so this code does not
    // depend on the ScoreAdder class. Renaming the class or its operations breaks the link at run
    // time, not when compiling.
    engine::Component* counter = object ? object->GetComponent("ScoreAdder") : nullptr;
    if (!counter) {
        if (missingLine) engine::Log::Info(missingLine);
        return;
    }
    // The result is false when the counter has no operation of that name, and the points are then
    // not added.
    if (!engine::CallOperation(*counter, operation, engine::Notification(this, operation, engine::Value(amount))))
        engine::Log::Warning(std::string("ScoreAdder has no operation ") + operation);
}

// ---- binding --------------------------------------------------------------------------------

void GameState::Fields(engine::FieldVisitor& f) {
    f("taskAdd10Values", taskAdd10Values);
    f("taskAdd20Values", taskAdd20Values);
    f("taskAdd50Values", taskAdd50Values);
    f("taskAdd100Values", taskAdd100Values);
    f("taskSub10Values", taskSub10Values);
    f("taskSub20Values", taskSub20Values);
    f("taskSub50Values", taskSub50Values);
    f("taskSub100Values", taskSub100Values);
    f("DateLastRateShow", DateLastRateShow);
    f("RatedGame", RatedGame);
    f("enumScreenType", enumScreenType);
    f("playMusic", playMusic);
    f("gUIfreeToClick", gUIfreeToClick);
    f("levelDificculty", levelDificculty);
    f("BaloonFreeToClick", BaloonFreeToClick);
    f("ScoreAdd10", ScoreAdd10);
    f("ScoreAdd20", ScoreAdd20);
    f("ScoreAdd50", ScoreAdd50);
    f("ScoreAdd100", ScoreAdd100);
    f("ScoreSub10", ScoreSub10);
    f("ScoreSub20", ScoreSub20);
    f("ScoreSub50", ScoreSub50);
    f("ScoreSub100", ScoreSub100);
    f("Language", Language);
    f("BoomedBaloons", BoomedBaloons);
    f("readAloud", readAloud);
    f("showRightAnswer", showRightAnswer);
    f("countingAid", countingAid);
    f("noTimeLimit", noTimeLimit);
    f("ScreenSize", ScreenSize);
    f("gameId", gameId);
    f("testMode", testMode);
    f("placementId", placementId);
}

void GameState::Operations(engine::OperationTable<GameState>& ops) {
    // "Pause" is registered but has no handler here, on purpose.
    ops("SetScoreToMenu", &GameState::SetScoreToMenu);
    ops("SetScoreToMenuNoPop", &GameState::SetScoreToMenuNoPop);
    ops("SetBalloonsToMenu", &GameState::SetBalloonsToMenu);
    ops("SetBalloonsNoPopUpToMenu", &GameState::SetBalloonsNoPopUpToMenu);
    ops("SaveGameState", &GameState::SaveGameState);
    ops("DeleteGameState", &GameState::DeleteGameState);
    ops("setMonster1", &GameState::setMonster1);
    ops("ResetProgress", &GameState::ResetProgress);
    // This entry and the next can be called by name but are not among the messages Start registers
    // on the bus.
    ops("InitializeGameState", &GameState::InitializeGameState);
    ops("LoadGameState", &GameState::LoadGameState);
}

}  // namespace game
