// Posing a task: the sum, its text, and the three answer balloons.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/tween/sequence.h"
#include "game/core/game_state.h"
#include "game/task/answer_balloon.h"
#include "game/task/task_manager_add_birds.h"
#include "game/task/answer_reveal.h"
#include "game/task/task_reader.h"
#include "game/task/task_record.h"
#include "game/task/task_text.h"
#include "game/util/global_methodes.h"

namespace game {

namespace {

// Where the answer balloons are made, out of sight, before they are placed.
constexpr engine::Vec3 kOffScreen{-20, 0, 0};

// True tells the caller to stop before it draws, since the draws in TaskNumbers repeat until a
// number fits and would not end with such bounds.
bool ReportIfImpossible(TaskNumbers::Limits limits, size_t waypointCount) {
    const std::string why = TaskNumbers::WhyNoTask(limits, waypointCount);
    if (why.empty()) return false;
    engine::Log::Error("TaskManagerAddBirds: no task posed: " + why);
    return true;
}

}  // namespace

void TaskManagerAddBirds::NewTask() {
    // The test stands before the first change, so with impossible bounds the status, the timer, x
    // and y stay as they were.
    if (ReportIfImpossible({minZ, maxZ}, waypointsTransformList.size())) return;
    if (GameState::Instance) GameState::Instance->BaloonFreeToClick = true;
    tryNo = 0;
    taskStatus = kTaskRunning;
    timerTask = timerTaskMax;
    // Both numbers must be settled before SetTask and SetAnswers, which show what ShownNumbers
    // makes of them. DrawX takes the old x so that it does not come twice running.
    x = TaskNumbers::DrawX(x, maxZ);
    y = TaskNumbers::DrawY(x, {minZ, maxZ});
    SetTask();
    SetAnswers();
    if (AnswerReveal* reveal = Reveal()) reveal->Clear();
    if (TaskReader* reader = Reader()) reader->TaskPosed(ShownNumbers(), Add);
    TaskRecord::Posed(*this);
}

void TaskManagerAddBirds::NewTaskDemand() {
    // A demand during a running task or a rain is dropped, not kept for later.
    if (taskStatus == kIdle) NewTask();
}

void TaskManagerAddBirds::SetTask() {
    const TaskNumbers::Shown shown = ShownNumbers();
    // With x = 3 and y = 4 the text is "3+4=" when Add is set and "7-3=" when it is not.
    const std::string task =
        std::to_string(shown.first) + (Add ? "+" : "-") + std::to_string(shown.second) + "=";
    // The new sum replaces whatever the last verdict still had to show.
    engine::Sequence& seq = feedback_.Begin(*this, orgColor);
    TaskText::TintAt(seq, text.get(), 0, orgColor, TaskText::kTweenSeconds, engine::kDefaultEase);
    TaskText::TypeAt(seq, text.get(), 0, task, engine::Ease::InSine);
}

void TaskManagerAddBirds::SetAnswers() {
    // NewTask has tested this already; the second test covers a direct call, because PlaceAnswers
    // draws as well.
    if (ReportIfImpossible({minZ, maxZ}, waypointsTransformList.size())) return;
    // The previous task's balloons go without an explosion.
    for (auto& answer : results) {
        if (answer) engine::Destroy(answer.get());
    }
    results.clear();
    for (int i = 0; i < 3; ++i) {
        // A balloon that could not be made is left out, so results may hold fewer than three,
        // without gaps.
        if (engine::GameObject* answer = instantiateNewNumber()) results.push_back(answer);
    }
    PlaceAnswers();
}

// The draws come in a fixed order (places, wrong numbers, colours) whether or not all three
// balloons exist, so that a seed always gives the same level.
void TaskManagerAddBirds::PlaceAnswers() {
    const TaskNumbers::Shown shown = ShownNumbers();
    const float progress = LevelProgress();
    const TaskNumbers::Places places = TaskNumbers::DrawPlaces(waypointsTransformList.size());
    const int32_t w1 = TaskNumbers::DrawFirstWrong(shown.result, maxZ, progress);
    const int32_t w2 = TaskNumbers::DrawSecondWrong(shown, w1, maxZ, progress);
    const GlobalEnums::enumColorNames c0 = GenerateRandomColor();
    const GlobalEnums::enumColorNames c1 = GenerateRandomColor();
    const GlobalEnums::enumColorNames c2 = GenerateRandomColor();

    const int32_t placeOf[3] = {places.a, places.b, places.c};
    // Index 0 belongs to the right answer in all three arrays. For 3+4 with the wrong numbers 5
    // and 9, results[0] gets 7, so even a single balloon would carry the right answer.
    const int32_t numberOf[3] = {shown.result, w1, w2};
    const GlobalEnums::enumColorNames colorOf[3] = {c0, c1, c2};
    for (size_t i = 0; i < results.size() && i < 3; ++i) {
        engine::GameObject* answer = results[i].get();
        if (!answer) continue;
        // Without a waypoint the balloon is not moved from kOffScreen, but it still gets its
        // number and colour.
        if (engine::Transform* place = waypointsTransformList[placeOf[i]].get())
            answer->transform().SetPosition(place->position());
        WriteAnswer(answer, numberOf[i], colorOf[i], i == 0);
    }
}

void TaskManagerAddBirds::WriteAnswer(engine::GameObject* answer, int32_t number,
                                      GlobalEnums::enumColorNames color, bool right) {
    AnswerBalloon::WriteNumber(*answer, number);
    AnswerBalloon::SetColorName(*answer, color);
    if (right) AnswerBalloon::MarkRight(*answer);
    AnswerBalloon::StartDrifting(*answer);
    AnswerBalloon::Tint(*answer, GlobalMethodes::GetColorFromEnumColorName(color));
}

engine::GameObject* TaskManagerAddBirds::instantiateNewNumber() {
    if (!NumberHolder) {
        // The caller skips the null, and PlaceAnswers still makes its draws.
        engine::Log::Info("NumberHolder is null!!!");
        return nullptr;
    }
    return engine::Instantiate(NumberHolder, kOffScreen, 0);
}

GlobalEnums::enumColorNames TaskManagerAddBirds::GenerateRandomColor() {
    // The three draws are independent, so balloons may share a colour.
    return TaskNumbers::DrawAnswerColor();
}

}  // namespace game
