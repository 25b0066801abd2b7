/*
 * Runs a press-and-hold task over numbered buttons. Open() shows the panel and Ask() draws a
 * target with its choices; Update() then turns a press into held time, a wrong press into Wrong(),
 * and a full hold into the next Ask() or Pass(). Being open means that the panel is active, so
 * without a panel Update() and Cancel() do nothing. Ask() resets held_ and stale_ for each
 * question but leaves lock_ alone.
 */
#include "game/parents/parents_gate.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/messages/notification_bus.h"
#include "engine/services/services.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/parents/number_words.h"

#include <algorithm>

namespace game {
namespace {

bool Contains(const std::vector<int>& list, int n) { return std::find(list.begin(), list.end(), n) != list.end(); }

void AddIfNew(std::vector<int>& list, int n, size_t count) {
    if (list.size() < count && n >= 11 && n <= ParentsGate::kHighest && !Contains(list, n)) list.push_back(n);
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

// There are 89 numbers from 11 to 99, so count must not exceed that or the filling loop could not
// end.
std::vector<int> GateChoices(int target, size_t count) {
    std::vector<int> list{target};
    // 47 gives 74. For 55 the swap is the target itself, and AddIfNew() drops it.
    AddIfNew(list, (target % 10) * 10 + target / 10, count);
    // Adds 1 to 8 to the units modulo 10, which can never lead back to the same digit: 47 with 5
    // gives 40 + 12 % 10 = 42.
    AddIfNew(list, target - target % 10 + (target % 10 + engine::Random::Range(1, 9)) % 10, count);
    while (list.size() < count) AddIfNew(list, engine::Random::Range(11, ParentsGate::kHighest + 1), count);
    // The target went in first, so without this shuffle it would always be on the first button.
    for (size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[engine::Random::Range(0, static_cast<int>(i))]);
    return list;
}

bool ParentsGate::isOpen() const { return panel && panel->activeInHierarchy(); }

void ParentsGate::Open() {
    if (panel) panel->SetActive(true);
    step_ = 0;
    lock_ = 0;
    Ask();
    SetChoicesInteractable(true);
    if (hint) hint->text.clear();
}

void ParentsGate::Cancel() {
    if (!isOpen()) return;
    Close();
    onCancelled.Invoke(this);
}

void ParentsGate::Close() {
    held_ = 0;
    step_ = 0;
    if (panel) panel->SetActive(false);
}

void ParentsGate::Pass() {
    // Closes first, so the handlers of onPassed find the gate shut and may open it again.
    Close();
    onPassed.Invoke(this);
    for (const std::string& name : std::vector<std::string>(postOnPassed)) engine::Bus().Post(this, name);
}

// A number with two words, never a round ten.
void ParentsGate::Ask() {
    do {
        target_ = engine::Random::Range(kLowest, kHighest + 1);
    } while (target_ % 10 == 0);
    offered_ = GateChoices(target_, choices.size());
    held_ = 0;
    // A finger still down from the last question must not count as an answer to this one.
    stale_ = PressedChoice() >= 0;
    ShowQuestion();
    ShowProgress();
}

void ParentsGate::ShowQuestion() {
    const std::string ask = engine::Services::Localization().Text(step_ == 0 ? "gate.ask" : "gate.next");
    if (question) question->text = Replaced(ask, "{0}", NumberInWords(target_));
    for (size_t i = 0; i < choices.size(); ++i) {
        engine::Text* label = choices[i] ? choices[i]->gameObject()->GetComponentInChildren<engine::Text>(true) : nullptr;
        if (label) label->text = i < offered_.size() ? std::to_string(offered_[i]) : "";
    }
}

void ParentsGate::SetChoicesInteractable(bool on) {
    for (auto& choice : choices)
        if (choice) choice->interactable = on;
}

int ParentsGate::PressedChoice() const {
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] && choices[i]->isPressed()) return static_cast<int>(i);
    return -1;
}

void ParentsGate::Update() {
    if (!isOpen()) return;
    const float dt = engine::Time::unscaledDeltaTime();
    if (lock_ > 0) {
        lock_ -= dt;
        if (lock_ <= 0) SetChoicesInteractable(true);
    }
    int pressed = PressedChoice();
    // Uses the real press, before the next line masks it; the other way round, a lock would clear
    // stale_ under a resting finger.
    if (pressed < 0) stale_ = false;
    if (stale_ || lock_ > 0) pressed = -1;
    const bool right = pressed >= 0 && static_cast<size_t>(pressed) < offered_.size() && offered_[pressed] == target_;
    if (pressed >= 0 && !right) {
        Wrong();
        return;
    }
    // Letting go loses the time gathered so far; partial holds do not add up.
    held_ = right ? held_ + dt : 0;
    ShowProgress();
    if (held_ < holdSeconds) return;
    // With two steps, the first full hold makes step_ 1 and asks again, the second makes it 2 and
    // passes.
    if (++step_ >= steps) {
        Pass();
        return;
    }
    Ask();  // the next number; the finger on this one has to come up first
}

std::optional<double> ParentsGate::SecondsUntilDue() const {
    if (!isOpen()) return engine::kNeverDue;
    if (PressedChoice() >= 0) return std::nullopt;  // a hold fills the bar frame by frame
    return lock_ > 0 ? lock_ : engine::kNeverDue;
}

void ParentsGate::Wrong() {
    // Must precede Ask(), whose question text depends on step_.
    step_ = 0;
    Ask();
    lock_ = lockSeconds;
    SetChoicesInteractable(false);
    if (hint) hint->text = engine::Services::Localization().Text("gate.again");
}

void ParentsGate::ShowProgress() {
    if (progress) progress->transform().SetLocalScale({std::min(held_ / holdSeconds, 1.0f), 1, 1});
}

void ParentsGate::Fields(engine::FieldVisitor& f) {
    f("holdSeconds", holdSeconds);
    f("lockSeconds", lockSeconds);
    f("panel", panel);
    f("question", question);
    f("hint", hint);
    f("progress", progress);
    f("choices", choices);
    f("onPassed", onPassed.bindings);
    f("postOnPassed", postOnPassed);
    f("onCancelled", onCancelled.bindings);
}

void ParentsGate::Operations(engine::OperationTable<ParentsGate>& ops) {
    ops("Open", &ParentsGate::Open);
    ops("Cancel", &ParentsGate::Cancel);
}

}  // namespace game
