// The parents' page, reached from the main menu through the parents' gate. For the chosen
// operation and range it shows the levels played, the best and last scores with a chart of the
// scores over time, the right, wrong and too-slow counts and the ten sums missed most often with
// how they were answered. It holds the switches (read aloud, show the right answer, counting
// aid, no time limit, music), empties the history on a second tap of its reset button and
// exports the history as CSV into the data folder, showing where.
#pragma once

#include "engine/core/component.h"
#include "game/parents/play_history.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class ScoreChart;

class ParentsPage final : public engine::Component {
    ENGINE_COMPONENT(ParentsPage)
public:
    static constexpr const char* kCsvName = "history.csv";
    static constexpr float kResetAskSeconds = 4;  // the second tap must come within this time

    bool add = true;
    int32_t range = 10;
    engine::Ref<engine::RectTransform> content;  // laid out for 1080 x 1920, fitted into the screen
    engine::Ref<engine::Text> shownText, levelsText, scoresText, countsText, missedLeft, missedRight, statusText;
    engine::Ref<engine::Text> resetLabel;
    engine::Ref<ScoreChart> chart;
    // The operation and range buttons; the chosen ones show in gold.
    engine::Ref<engine::Image> additionButton, subtractionButton;
    std::vector<engine::Ref<engine::Image>> rangeButtons;  // 10, 20, 50, 100
    engine::Ref<engine::Toggle> readAloudToggle, showAnswerToggle, countingAidToggle, noTimeLimitToggle, musicToggle;

    void ShowAddition();
    void ShowSubtraction();
    void ShowRange(int32_t newRange);
    void SetReadAloud(bool on);
    void SetShowRightAnswer(bool on);
    void SetCountingAid(bool on);
    void SetNoTimeLimit(bool on);
    void SetMusic(bool on);
    void ResetHistory();
    void ExportCsv();
    void Refresh();

    // The history the page reads (the running game's, or one a test sets).
    PlayHistory* history() const;
    void UseHistory(PlayHistory* history) { history_ = history; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // The reset label's return to its first text; nothing else is timed.
    std::optional<double> SecondsUntilDue() const override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<ParentsPage>& ops);

private:
    void ShowSwitches();
    void SaveSwitches();
    void ShowMissed(const PlayStats& stats);
    void ShowChoice();
    void Say(const std::string& text);

    PlayHistory* history_ = nullptr;
    float resetAsked_ = 0;  // seconds left to confirm a reset
};

// One line of the most-missed list: "7+5=12  3×: 11 (2×), slow".
std::string MissedLine(const SumRecord& sum, bool add, const std::string& slowWord);

}  // namespace game
