// Reads the task aloud for a child who cannot read yet: the sum when it is posed ("three plus
// four"), again when the child taps the task text while the task stands, the whole equation when
// the right answer is shown, and the bird's "I'm home!" when a bird settles into its house.
//
// Everything is read word by word through the sound manager's one voice source, so a newer line
// (a praise, the next sum) cuts an older one, with one exception: the right answer's equation is
// heard to its end, and a sum posed meanwhile is read after it. A change of language
// mid-sentence reads the sentence again in the new language. Nothing is read while the game
// state's readAloud is off.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/routines/routine.h"
#include "game/task/task_numbers.h"

namespace game {

class TaskReader final : public engine::Component {
    ENGINE_COMPONENT(TaskReader)
public:
    // Voice keys of the words, in reading order.
    static std::vector<std::string> SumWords(const TaskNumbers::Shown& shown, bool add);
    static std::vector<std::string> EquationWords(const TaskNumbers::Shown& shown, bool add);
    static std::string NumberWord(int32_t n);

    // ---- hooks of the level controller (on the same object) ----
    void TaskPosed(const TaskNumbers::Shown& shown, bool add);
    void BirdGoesHome(float settleSeconds);
    // ---- the task text tapped ----
    void ReadAgain();
    // ---- the right answer shown ----
    void ReadEquation(const TaskNumbers::Shown& shown, bool add);

    // True while the sum can be answered: a task runs and the balloons take presses.
    bool TaskStands() const;
    const std::vector<std::string>& lastReading() const { return reading_; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
    static void Operations(engine::OperationTable<TaskReader>& ops);

private:
    static bool On();
    // `whole`: a sum posed while it is read waits for its end.
    void Read(std::vector<std::string> words, bool whole = false);
    void ReadWaitingSum();
    engine::Routine SayHomeOnceSettled(float delay);
    void ListenToTaps();
    void FollowLanguage();

    std::vector<std::string> sum_;      // the standing task's words
    std::vector<std::string> reading_;  // the words of the last sentence read
    std::string language_;              // the language it was read in
    bool listening_ = false;            // the task text takes taps
    bool readingWhole_ = false;         // the last sentence is read to its end
    bool sumWaits_ = false;             // the standing sum is read once that sentence ends
};

}  // namespace game
