// What the game knows across screens: the screen it is on, the settings, the best score of each
// number range, the rate-us state, the interface flag and balloon lock, the bonus-stage counter
// and the value ranges of the task levels. One persistent instance, reached as GameState::Instance.
//
// Only SaveGameState() stores anything; setting a field never does.
#pragma once

#include "engine/core/component.h"
#include "engine/messages/notification.h"
#include "game/core/global_enums.h"
#include "game/core/global_structures.h"

#include <optional>
#include <string>

namespace engine {
class LocalizationService;
}

namespace game {

class GameState final : public engine::Component {
    ENGINE_COMPONENT(GameState)
public:
    using ScreenType = GlobalEnums::ScreenType;
    using MaxMinTaskValues = GlobalStructures::MaxMinTaskValues;

    inline static engine::Ref<GameState> Instance;

    // The localization service (it lives for the whole run, outside the scenes).
    engine::LocalizationService* languageManager = nullptr;

    MaxMinTaskValues taskAdd10Values{10, 5, 6, 0};
    MaxMinTaskValues taskAdd20Values{20, 14, 15, 8};
    MaxMinTaskValues taskAdd50Values{50, 32, 38, 17};
    MaxMinTaskValues taskAdd100Values{100, 70, 65, 35};
    MaxMinTaskValues taskSub10Values{10, 5, 6, 0};
    MaxMinTaskValues taskSub20Values{20, 14, 15, 8};
    MaxMinTaskValues taskSub50Values{50, 32, 38, 17};
    MaxMinTaskValues taskSub100Values{100, 70, 65, 35};

    std::string DateLastRateShow;  // "" means the rate-us prompt was never offered
    int32_t RatedGame = 0;         // anything but 0 stops the rate-us prompt
    ScreenType enumScreenType = ScreenType::MainMenu;
    bool playMusic = false;
    bool gUIfreeToClick = true;
    int32_t levelDificculty = 1;    // 1, 2 or 3
    bool BaloonFreeToClick = false;  // an answer balloon may be pressed only while set
    int32_t ScoreAdd10 = 0, ScoreAdd20 = 0, ScoreAdd50 = 0, ScoreAdd100 = 0;
    int32_t ScoreSub10 = 0, ScoreSub20 = 0, ScoreSub50 = 0, ScoreSub100 = 0;
    std::string Language = "en-US";
    int32_t BoomedBaloons = 0;  // balloons popped in the running bonus stage
    // Gentle-mode and reading switches, set on the parents' page; each is stored under its own key.
    bool readAloud = true;        // the voice reads every sum ("ReadAloud")
    bool showRightAnswer = true;  // after a miss the right balloon and the whole equation are shown ("ShowRightAnswer")
    bool countingAid = false;     // rows of dots under the sum in the ranges 10 and 20 ("CountingAid")
    bool noTimeLimit = false;     // the task waits at the horizon for an answer ("NoTimeLimit")
    // The main camera's orthographic size as the last pinch or zoom key left it (never stored).
    float ScreenSize = 8;

    // Advertising settings that nothing reads (the advertising controller has its own).
    std::string gameId = "0000000";
    bool testMode = false;
    std::string placementId = "video";

    MaxMinTaskValues CurrentMaxMinTaskValues() const { return calculateMaxMinTaskValues(); }
    // The range of the recorded instance's screen; screens without a range of their own (the
    // menus, the ranges 30, TaskOrder) get the range of TaskAdd10.
    MaxMinTaskValues calculateMaxMinTaskValues() const;
    // The best score of a level screen; nothing for the screens that keep none (menus, the
    // ranges 30, TaskOrder).
    std::optional<int32_t> BestScore(ScreenType screen) const;
    // A level's score for its screen's best: the best only rises. True when it rose (a new best);
    // false for a score not above the best or a screen that keeps none. Stores nothing by itself.
    bool OfferScore(ScreenType screen, int32_t score);

    void InitializeGameState();
    void LoadGameState();
    void SaveGameState();
    void DeleteGameState();
    void ResetProgress();
    void setMonster1() {}

    void SetScoreToMenu(const engine::Notification& info);
    void SetScoreToMenuNoPop(const engine::Notification& info);
    void SetBalloonsToMenu(const engine::Notification& info);
    void SetBalloonsNoPopUpToMenu(const engine::Notification& info);
    void SetScoreToMenuInternalMethod(int32_t localScore);
    void SetScoreToMenuNoPopInternalMethod(int32_t localScore);
    void SetBalloonsToMenuInternalMethod(int32_t localStarts);
    void SetBalloonsNoPopUpToMenuInternalMethod(int32_t localStarts);

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<GameState>& ops);

    // The stored keys, in the order they are loaded and saved.
    struct ScoreKey {
        const char* key;
        ScreenType screen;
    };
    static const ScoreKey kScoreKeys[8];
    struct SwitchKey {
        const char* key;
        bool GameState::*field;
        bool byDefault;
    };
    static const SwitchKey kSwitchKeys[4];

private:
    // The best-score field of a level screen, or nullptr. Only OfferScore raises a best; loading,
    // saving and initialising go through this.
    int32_t* BestScoreOf(ScreenType screen);
    GameState& Recorded();
    void SetSwitchesToDefaults();
    void AddToCounter(const char* panel, const char* operation, int32_t amount, const char* missingLine);
};

}  // namespace game
