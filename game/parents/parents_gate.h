// The parents' gate: a task a grown-up does in a moment and a child who cannot read yet cannot
// do by chance. It names a number in words ("forty-seven") and offers six numbers in digits; the
// named one must be pressed and held until the bar is full, and then a second named number the
// same way (three seconds of holding in all). A tap, however many, never opens it. A press on a
// wrong number starts again with new numbers and locks the choices for a moment, and a finger
// still down from that press counts for nothing, so a child holding numbers at random gets
// through about once in 36 tries of several seconds each.
//
// Put in front of whatever a child should not reach alone (a store page, a link, the parents'
// page): the control that leads there opens the gate, and the gate's onPassed does what the
// control did. Cancelling closes the gate and leaves the screen as it was.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Text;
class RectTransform;
}  // namespace engine

namespace game {

class ParentsGate final : public engine::Component {
    ENGINE_COMPONENT(ParentsGate)
public:
    static constexpr int kLowest = 21;  // the named number has two words: tens and units
    static constexpr int kHighest = 99;

    int steps = 2;            // named numbers to hold one after the other
    float holdSeconds = 1.5f;  // for each of them
    float lockSeconds = 2;  // after a press on a wrong number
    engine::Ref<engine::GameObject> panel;     // shown while the gate asks; it catches every touch
    engine::Ref<engine::Text> question;        // the request, with the number in words
    engine::Ref<engine::Text> hint;            // "Not that one" after a wrong press
    engine::Ref<engine::RectTransform> progress;  // a bar that fills while the right number is held
    std::vector<engine::Ref<engine::Button>> choices;  // each with a Text below it for its digits
    engine::UiEvent<> onPassed;
    std::vector<std::string> postOnPassed;  // messages posted after onPassed, in order
    engine::UiEvent<> onCancelled;

    void Open();
    void Cancel();
    bool isOpen() const;

    int target() const { return target_; }
    const std::vector<int>& offered() const { return offered_; }
    float heldSeconds() const { return held_; }
    bool locked() const { return lock_ > 0; }
    int step() const { return step_; }

    void Update() override;
    // While open: the end of the lock, or every frame while a number is held.
    std::optional<double> SecondsUntilDue() const override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<ParentsGate>& ops);

private:
    void Ask();
    void ShowQuestion();
    void ShowProgress();
    void SetChoicesInteractable(bool on);
    int PressedChoice() const;
    void Close();
    void Pass();
    void Wrong();

    int target_ = 0;
    std::vector<int> offered_;
    float held_ = 0;
    float lock_ = 0;
    int step_ = 0;
    bool stale_ = false;  // a press made before the current question; ignored until released
};

// Six different numbers, one of them `target`, in a shuffled order: among them the target with
// its digits swapped and one with the same tens, so the digits alone do not give it away.
std::vector<int> GateChoices(int target, size_t count);

}  // namespace game
