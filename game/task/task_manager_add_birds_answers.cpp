// Between posing a task and the next one: the verdicts, the penalties and the bird's climb.
#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/messages/notification_bus.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_system.h"
#include "game/core/game_state.h"
#include "game/task/answer_balloon.h"
#include "game/task/birdy_script.h"
#include "game/task/level_services.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/answer_reveal.h"
#include "game/task/task_reader.h"
#include "game/task/task_record.h"
#include "game/task/task_text.h"
#include "game/util/global_methodes.h"

namespace game {

namespace {

using GlobalEnums::enumColorNames;
using GlobalMethodes::GetColorFromEnumColorName;

constexpr float kGlideSeconds = 0.5f;
constexpr float kWrongTextSeconds = 1.5f;      // the task text comes back after a wrong answer
constexpr float kPressAgainSeconds = 1.75f;    // and the balloons take presses again
constexpr float kNextTaskAfterTimeout = 0.3f;  // on top of timeShowResult

enum BirdCall : int32_t { kCheer = 1, kSad = 2, kIntoHouse = 3 };

}  // namespace

// ---- answers --------------------------------------------------------------------------------

void TaskManagerAddBirds::RightAnswer() {
    TaskRecord::Judged(*this, true);
    taskStatus = kAnswered;
    SetAnswerTrue();
    DestroyWrongBalloons(true);
    const int32_t t = tryNo++;
    if (t == 0) {
        // Counted before the climb: a bird that goes home sets the next bird's number range.
        const int32_t points = std::max(1, minZ);
        MoveParrotToNextStaypoint();
        AddTaskPoints(points);
    }
    // A bird that has just gone home leaves taskStatus other than 2 (or has made it the last
    // bird's); what follows then is the fireworks', not a next task.
    if (birdsinHouse <= 2 && taskStatus == kAnswered) StartRoutine(WaitingMethodBranchUp(timeShowResult));
}

// The level's total and the counter that shows it change together, here only.
void TaskManagerAddBirds::AddTaskPoints(int32_t points) {
    ScoreTotal += points;
    engine::Bus().Post(this, "SetScoreToMenu", engine::Value(points));
}

void TaskManagerAddBirds::WrongAnswer() {
    TaskRecord::Judged(*this, false);
    const int32_t t = tryNo++;
    if (t == 0) {
        ++missedTasksInLevel;
        MoveParrotToPreviousStaypoint();
        SetAnswerFalse(false);
    } else if (t == 1) {
        ++missedTasksInLevel;
        SetAnswerFalse(false);
        if (AnswerReveal* reveal = Reveal()) reveal->Show(kWrongTextSeconds);
    } else if (t == 2) {
        // The third wrong answer costs nothing more: the task simply moves on.
        SetAnswerFalse(true);
        StartRoutine(WaitingMethodAfterAnswer());
    }
}

void TaskManagerAddBirds::TimeIsUpForTask() {
    // A wrong answer has already cost this task its step down.
    if (tryNo == 0) MoveParrotToPreviousStaypoint();
    ++missedTasksInLevel;
    taskStatus = kIdle;
    TaskRecord::TimedOut(*this);
    if (AnswerReveal* reveal = Reveal()) reveal->Show(timeShowResult + kNextTaskAfterTimeout);
    SetAnswerTimeIsOut();
    StartRoutine(WaitingMethodAfterAnswer());
}

// keepRight: the pressed right balloon removes itself; the others explode.
void TaskManagerAddBirds::DestroyWrongBalloons(bool keepRight) {
    for (auto& answer : results) {
        if (!answer) continue;
        if (keepRight && AnswerBalloon::IsRight(*answer)) continue;
        AnswerBalloon::Explode(*answer);
    }
}

void TaskManagerAddBirds::EnableBaloonPress() {
    if (GameState::Instance) GameState::Instance->BaloonFreeToClick = true;
}

// ---- verdicts on the task text --------------------------------------------------------------

void TaskManagerAddBirds::SetAnswerTrue() {
    const TaskNumbers::Shown shown = ShownNumbers();
    const std::string equation = std::to_string(shown.first) + (Add ? "+" : "-") +
                                 std::to_string(shown.second) + "=" + std::to_string(shown.result);
    const float back = timeShowResult - 0.5f;
    engine::Sequence& seq = feedback_.Begin(*this, orgColor);
    TaskText::TypeAt(seq, text.get(), 0, equation);
    TaskText::TintAt(seq, text.get(), 0, GetColorFromEnumColorName(enumColorNames::green));
    TaskText::TintAt(seq, text.get(), back, orgColor);
    TaskText::TypeAt(seq, text.get(), back, "");
}

void TaskManagerAddBirds::SetAnswerFalse(bool last) {
    engine::Text* label = text.get();
    const engine::Color c0 = feedback_.RestingColor(label, orgColor);
    const engine::Color red = GetColorFromEnumColorName(enumColorNames::red);
    engine::Sequence& seq = feedback_.Begin(*this, c0);
    if (last) {
        const float back = timeShowResult - 1.0f;
        TaskText::TypeAt(seq, label, 0, wrongAnswerText);
        TaskText::TintAt(seq, label, 0, red);
        TaskText::TintAt(seq, label, back, c0);
        TaskText::TypeAt(seq, label, back, "");
        return;
    }
    // The task comes back, and the remaining balloons open again, whatever timeShowResult is.
    const std::string t0 = label ? label->text : std::string();
    TaskText::TypeAt(seq, label, 0, wrongAnswerText);
    TaskText::TintAt(seq, label, 0, red);
    TaskText::TintAt(seq, label, kWrongTextSeconds, c0);
    TaskText::TypeAt(seq, label, kWrongTextSeconds, t0);
    TaskText::CallAt(*this, kPressAgainSeconds, [this] { EnableBaloonPress(); });
}

void TaskManagerAddBirds::SetAnswerTimeIsOut() {
    DestroyWrongBalloons(false);
    engine::Text* label = text.get();
    const engine::Color c0 = feedback_.RestingColor(label, orgColor);
    LevelServices::Current().PlaySoundWarning();
    const float back = timeShowResult - 1.0f;
    engine::Sequence& seq = feedback_.Begin(*this, c0);
    TaskText::TypeAt(seq, label, 0, hurryUpText);
    TaskText::TintAt(seq, label, 0, GetColorFromEnumColorName(enumColorNames::yellow));
    TaskText::TintAt(seq, label, back, c0);
    TaskText::TypeAt(seq, label, back, "");
}

// ---- the bird's climb -----------------------------------------------------------------------

engine::Transform* TaskManagerAddBirds::StartPerch(int32_t bird) const {
    const engine::Ref<engine::Transform>* perches[] = {&start1, &start2, &start3};
    return bird >= 0 && bird < 3 ? perches[bird]->get() : nullptr;
}

engine::Transform* TaskManagerAddBirds::House(int32_t bird) const {
    const engine::Ref<engine::Transform>* houses[] = {&end1, &end2, &end3};
    return bird >= 0 && bird < 3 ? houses[bird]->get() : nullptr;
}

void TaskManagerAddBirds::CallBird(int32_t mode) {
    if (!birdHolder) return;
    if (auto* bird = birdHolder->GetComponentInChildren<BirdyScript>()) bird->Call(mode);
}

engine::Transform* TaskManagerAddBirds::Branch(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(branchList.size()) ? branchList[index].get() : nullptr;
}

// The bird keeps its place in the world when it changes perch, and glides to the new one.
void TaskManagerAddBirds::PutBirdOn(engine::Transform* place) {
    if (birdHolder && place) birdHolder->transform().SetParent(place);
}

void TaskManagerAddBirds::GlideBird() {
    if (!birdHolder) return;
    engine::Tweens()
        .LocalMove(birdHolder->transform(), {0, 0, 0}, kGlideSeconds)
        .WithEase(engine::Ease::InOutSine);
}

void TaskManagerAddBirds::MoveParrotToNextStaypoint() {
    const int32_t n = static_cast<int32_t>(branchList.size());
    if (parrotPositionBranch + 1 < n) {
        ++parrotPositionBranch;
        CallBird(kCheer);
        PutBirdOn(Branch(parrotPositionBranch));
        GlideBird();
        return;
    }
    SendBirdHome();
}

// The bird on the top branch climbs into its house; after the first two the fireworks follow,
// after the third the end of the level.
void TaskManagerAddBirds::SendBirdHome() {
    taskStatus = kIdle;
    if (birdsinHouse == 2) StartRoutine(WaitingMethodLevelCompleted(timeShowResult));
    PutBirdOn(House(birdsinHouse));
    if (birdsinHouse <= 1) StartRoutine(WaitingMethodBirdInTheHouse(1));
    CallBird(kIntoHouse);
    GlideBird();
    if (TaskReader* reader = Reader()) reader->BirdGoesHome(kGlideSeconds);
    ++birdsinHouse;
    engine::Bus().Post(this, "SetSlider", engine::Value(static_cast<float>(birdsinHouse) / 3.0f));  // the progress bar
    SetMaxMinLimits();
    if (birdsinHouse <= 2) {
        birdHolder = birdsinHouse < static_cast<int32_t>(birdListHolder.size()) ? birdListHolder[birdsinHouse]
                                                                                : nullptr;
        parrotPositionBranch = -1;
    }
}

void TaskManagerAddBirds::MoveParrotToPreviousStaypoint() {
    if (parrotPositionBranch >= 1) {
        --parrotPositionBranch;
        PutBirdOn(Branch(parrotPositionBranch));
        GlideBird();
    } else if (parrotPositionBranch == 0) {
        parrotPositionBranch = -1;
        PutBirdOn(StartPerch(birdsinHouse));
        GlideBird();
    }
    // On its perch already the bird only looks sad.
    CallBird(kSad);
}

void TaskManagerAddBirds::MoveParrot(bool forward) {
    if (forward)
        MoveParrotToNextStaypoint();
    else
        MoveParrotToPreviousStaypoint();
}

// ---- delayed follow-ups ---------------------------------------------------------------------

engine::Routine TaskManagerAddBirds::WaitingMethodAfterAnswer() {
    co_await engine::Wait(timeShowResult + kNextTaskAfterTimeout);
    NewTask();
}

engine::Routine TaskManagerAddBirds::WaitingMethodBranchUp(float delay) {
    co_await engine::Wait(delay);
    NewTask();
}

engine::Routine TaskManagerAddBirds::WaitingMethodBirdInTheHouse(float delay) {
    co_await engine::Wait(delay);
    StartFireworks(1);
}

}  // namespace game
