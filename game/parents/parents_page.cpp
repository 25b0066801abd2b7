/*
 * Shows the statistics of one operation and range from a PlayHistory and writes five switches into
 * GameState. Start() sets the toggles and calls Refresh(), the one path that redraws the choice,
 * texts, chart and missed sums; ShowAddition(), ShowSubtraction() and ShowRange() change the
 * selection and then go through it. A reset takes two calls of ResetHistory(), with Update()
 * counting down the time between them. Labels, images and toggles that are not set are skipped.
 */
#include "game/parents/parents_page.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/game_state.h"
#include "game/parents/play_recorder.h"
#include "game/parents/score_chart.h"
#include "game/ui/menu_music.h"

#include <algorithm>
#include <iterator>

namespace game {
namespace {

constexpr engine::Vec2 kLaidOutFor{1080, 1920};
constexpr engine::Color kChosen{1.0f, 0.8f, 0.25f, 1};
constexpr engine::Color kNotChosen{0.43f, 0.78f, 1.0f, 1};
// Matched to rangeButtons by position. ShowRange() tests for the same four numbers itself, so a
// new range has to be added in both places.
constexpr int32_t kRanges[] = {10, 20, 50, 100};

void Tint(const engine::Ref<engine::Image>& image, bool chosen) {
    if (image) image->color = chosen ? kChosen : kNotChosen;
}

std::string Text(const std::string& key) { return engine::Services::Localization().Text(key); }

// Puts values in place of {0}, {1}, ... in a localized pattern.
std::string Filled(std::string pattern, const std::vector<std::string>& values) {
    // Replaces the first occurrence of each mark, wherever it stands, so a translation may change
    // the order: "{1}: {0}" with "a" and "b" becomes "b: a". A value whose mark is absent is
    // dropped.
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        const size_t at = pattern.find(mark);
        if (at != std::string::npos) pattern.replace(at, mark.size(), values[i]);
    }
    return pattern;
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

std::string Times(int n) { return n > 1 ? " (" + std::to_string(n) + "\u00d7)" : ""; }

}  // namespace

std::string MissedLine(const SumRecord& sum, bool add, const std::string& slowWord) {
    std::string line = std::to_string(sum.first) + (add ? "+" : "-") + std::to_string(sum.second) + "=" +
                       std::to_string(sum.result) + "  " + std::to_string(sum.missed()) + "\u00d7:";
    std::vector<std::pair<int, int>> answers(sum.wrongAnswers.begin(), sum.wrongAnswers.end());
    // Puts the most frequent wrong answer first: 11 given once and 13 given twice read "13 (2×),
    // 11". Equal counts keep their order from wrongAnswers.
    std::stable_sort(answers.begin(), answers.end(), [](auto& a, auto& b) { return a.second > b.second; });
    std::string given;
    for (const auto& [number, times] : answers) given += (given.empty() ? " " : ", ") + std::to_string(number) + Times(times);
    if (sum.timeout > 0) given += (given.empty() ? " " : ", ") + slowWord + Times(sum.timeout);
    return line + given;
}

PlayHistory* ParentsPage::history() const {
    // A history set through UseHistory() wins. Otherwise the recorder is looked up on each call
    // and nothing is cached; the result is null when there is no recorder, so callers have to
    // check it.
    if (history_) return history_;
    PlayRecorder* recorder = engine::World::Current().FindSystem<PlayRecorder>();
    return recorder ? recorder->history() : nullptr;
}

void ParentsPage::Start() {
    ShowSwitches();
    Refresh();
}

void ParentsPage::ShowSwitches() {
    // Sets the toggles without their change event, so that showing the stored state does not pass
    // for a choice made by the user.
    const GameState* s = GameState::Instance.get();
    if (!s) return;
    if (readAloudToggle) readAloudToggle->SetIsOnWithoutNotify(s->readAloud);
    if (showAnswerToggle) showAnswerToggle->SetIsOnWithoutNotify(s->showRightAnswer);
    if (countingAidToggle) countingAidToggle->SetIsOnWithoutNotify(s->countingAid);
    if (noTimeLimitToggle) noTimeLimitToggle->SetIsOnWithoutNotify(s->noTimeLimit);
    if (musicToggle) musicToggle->SetIsOnWithoutNotify(s->playMusic);
}

// A grown-up's choice is kept at once, not only when the screen changes.
void ParentsPage::SaveSwitches() {
    if (GameState::Instance) GameState::Instance->SaveGameState();
}

void ParentsPage::SetReadAloud(bool on) {
    if (GameState::Instance) GameState::Instance->readAloud = on;
    SaveSwitches();
}
void ParentsPage::SetShowRightAnswer(bool on) {
    if (GameState::Instance) GameState::Instance->showRightAnswer = on;
    SaveSwitches();
}
void ParentsPage::SetCountingAid(bool on) {
    if (GameState::Instance) GameState::Instance->countingAid = on;
    SaveSwitches();
}
void ParentsPage::SetNoTimeLimit(bool on) {
    if (GameState::Instance) GameState::Instance->noTimeLimit = on;
    SaveSwitches();
}
void ParentsPage::SetMusic(bool on) {
    if (GameState::Instance) GameState::Instance->playMusic = on;
    // Apply() takes no argument, so the new flag is stored in GameState before the call.
    MenuMusic::Apply();
    SaveSwitches();
}

void ParentsPage::ShowAddition() {
    add = true;
    Refresh();
}
void ParentsPage::ShowSubtraction() {
    add = false;
    Refresh();
}
void ParentsPage::ShowRange(int32_t newRange) {
    // Any other number leaves the page as it is. That includes 30, which PlayHistory accepts in
    // its records but which has no button here.
    if (newRange != 10 && newRange != 20 && newRange != 50 && newRange != 100) return;
    range = newRange;
    Refresh();
}

void ParentsPage::ShowChoice() {
    Tint(additionButton, add);
    Tint(subtractionButton, !add);
    // Stops at the shorter of the two lists, so the page may have fewer buttons than ranges. A
    // range of 20 tints the second button as chosen.
    for (size_t i = 0; i < rangeButtons.size() && i < std::size(kRanges); ++i) Tint(rangeButtons[i], kRanges[i] == range);
}

void ParentsPage::Refresh() {
    ShowChoice();
    Write(shownText, Filled(Text("parents.shown"), {Text(add ? "menu.addition" : "menu.subtraction"), std::to_string(range)}));
    const PlayHistory* h = history();
    // Without a history an empty PlayStats stands in, and the page is still drawn in full.
    const PlayStats stats = h ? h->StatsOf({add, range}) : PlayStats{};
    // A dash means that there is no score; a score of 0 is shown as 0.
    const auto score = [](const std::optional<int>& s) { return s ? std::to_string(*s) : std::string("\u2013"); };
    Write(levelsText, Filled(Text("parents.levels"), {std::to_string(stats.levelsPlayed)}));
    Write(scoresText, Filled(Text("parents.scores"), {score(stats.best), score(stats.last)}));
    Write(countsText, Filled(Text("parents.counts"),
                             {std::to_string(stats.right), std::to_string(stats.wrong), std::to_string(stats.timeout)}));
    std::vector<int> scores;
    // The chart gets the scores in the order of the history, without their times.
    for (const auto& [time, s] : stats.scores) scores.push_back(s);
    if (chart) chart->Show(scores);
    ShowMissed(stats);
}

void ParentsPage::ShowMissed(const PlayStats& stats) {
    std::string left, right;
    const std::string slow = Text("parents.slow");
    for (size_t i = 0; i < stats.mostMissed.size(); ++i) {
        // The first five sums go left and the rest right, so seven sums split into five and two.
        // The order is already that of most misses first.
        std::string& column = i < 5 ? left : right;
        column += (column.empty() ? "" : "\n") + MissedLine(stats.mostMissed[i], add, slow);
    }
    // The right column is empty in this case and is still written below, which clears lines left
    // from an earlier choice.
    if (stats.mostMissed.empty()) left = Text("parents.missedNone");
    Write(missedLeft, left);
    Write(missedRight, right);
}

void ParentsPage::Say(const std::string& text) { Write(statusText, text); }

void ParentsPage::ResetHistory() {
    // A positive resetAsked_ means that the question is on the button. The first call only starts
    // the countdown and changes the label; a call before it runs out does the reset, a later one
    // asks again.
    if (resetAsked_ <= 0) {
        resetAsked_ = kResetAskSeconds;
        Write(resetLabel, Text("parents.resetAsk"));
        return;
    }
    resetAsked_ = 0;
    Write(resetLabel, Text("parents.reset"));
    if (PlayHistory* h = history()) h->Reset();
    Say(Text("parents.resetDone"));
    // The texts and the chart hold copies of the old figures, so they have to be drawn again.
    Refresh();
}

void ParentsPage::ExportCsv() {
    PlayHistory* h = history();
    const std::string path = engine::Services::Application().dataPath() + "/" + kCsvName;
    // An empty result stands for failure, whether there was no history or the file could not be
    // written.
    const std::string written = h ? h->ExportCsv(path) : "";
    Say(Filled(Text(written.empty() ? "parents.exportFailed" : "parents.exported"), {path}));
}

void ParentsPage::Update() {
    if (resetAsked_ <= 0) return;
    // Unscaled time keeps the countdown independent of the game's time scale.
    resetAsked_ -= engine::Time::unscaledDeltaTime();
    // Runs once, on the frame that crosses zero; after that the early return above applies.
    if (resetAsked_ <= 0) Write(resetLabel, Text("parents.reset"));
}

std::optional<double> ParentsPage::SecondsUntilDue() const {
    return resetAsked_ > 0 ? resetAsked_ : engine::kNeverDue;
}

// The page is laid out once, for a tall screen; on a wider or shorter one it shrinks to fit.
void ParentsPage::LateUpdate() {
    if (!content) return;
    const engine::RectTransform* parent = content->parentRect();
    if (!parent) return;
    const engine::Vec2 room = parent->size();
    // A room of 1200 x 1440 gives min(1, 1.11, 0.75) = 0.75. The 1 in the list keeps a larger room
    // from enlarging the page, and one scale for both axes keeps its proportions.
    const float s = std::min({1.0f, room.x / kLaidOutFor.x, room.y / kLaidOutFor.y});
    content->transform().SetLocalScale({s, s, 1});
}

void ParentsPage::Fields(engine::FieldVisitor& f) {
    f("add", add);
    f("range", range);
    f("content", content);
    f("shownText", shownText);
    f("levelsText", levelsText);
    f("scoresText", scoresText);
    f("countsText", countsText);
    f("missedLeft", missedLeft);
    f("missedRight", missedRight);
    f("statusText", statusText);
    f("resetLabel", resetLabel);
    f("chart", chart);
    f("additionButton", additionButton);
    f("subtractionButton", subtractionButton);
    f("rangeButtons", rangeButtons);
    f("readAloudToggle", readAloudToggle);
    f("showAnswerToggle", showAnswerToggle);
    f("countingAidToggle", countingAidToggle);
    f("noTimeLimitToggle", noTimeLimitToggle);
    f("musicToggle", musicToggle);
}

void ParentsPage::Operations(engine::OperationTable<ParentsPage>& ops) {
    ops("ShowAddition", &ParentsPage::ShowAddition);
    ops("ShowSubtraction", &ParentsPage::ShowSubtraction);
    ops("ShowRange", &ParentsPage::ShowRange);
    ops("SetReadAloud", &ParentsPage::SetReadAloud);
    ops("SetShowRightAnswer", &ParentsPage::SetShowRightAnswer);
    ops("SetCountingAid", &ParentsPage::SetCountingAid);
    ops("SetNoTimeLimit", &ParentsPage::SetNoTimeLimit);
    ops("SetMusic", &ParentsPage::SetMusic);
    ops("ResetHistory", &ParentsPage::ResetHistory);
    ops("ExportCsv", &ParentsPage::ExportCsv);
    ops("Refresh", &ParentsPage::Refresh);
}

}  // namespace game
