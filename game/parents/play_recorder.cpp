/*
 * Follows one task at a time through the level's record hook and turns it into a history line.
 * TaskPosed notes the sum, the start time and the wrong balloons, AnswerJudged and TaskTimedOut
 * add the verdicts, and OnFrameEnd finds the number a wrong answer carried and hands a finished
 * task to PlayHistory. A wrong verdict comes without its number, so pendingWrong holds it until
 * the end of the frame. LevelEnded writes the score line after a task that is already over.
 */
#include "game/parents/play_recorder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/text_mesh.h"
#include "engine/runtime/runtime.h"
#include "engine/services/services.h"
#include "game/core/game_state.h"
#include "game/task/answer_balloon.h"
#include "game/task/task_manager_add_birds.h"

#include <cstdlib>

namespace game {
namespace {

// Accepts only a label that is a whole number from 0 to 1000: "12" gives 12, while "12a" stops
// strtol at the a and gives nothing.
std::optional<int> NumberOn(engine::GameObject& balloon) {
    const engine::TextMesh* text = balloon.GetComponentInChildren<engine::TextMesh>(true);
    if (!text || text->text.empty()) return std::nullopt;
    char* end = nullptr;
    const long n = std::strtol(text->text.c_str(), &end, 10);
    if (*end != '\0' || n < 0 || n > 1000) return std::nullopt;
    return static_cast<int>(n);
}

double Now() { return engine::Time::timeAsDouble(); }

}  // namespace

// Two runs of five screens share the ranges: 5 and 10 both land on index 2 and give 30. Whether
// the level adds or subtracts comes from its own Add, not from here.
int RangeOfScreen(int screenType) {
    static constexpr int kRanges[] = {10, 20, 30, 50, 100};
    if (screenType >= 3 && screenType <= 7) return kRanges[screenType - 3];
    if (screenType >= 8 && screenType <= 12) return kRanges[screenType - 8];
    return 0;
}

void PlayRecorder::Open(engine::World& world, const std::string& folder) {
    if (folder.empty()) {
        // No data folder (a test world without the services): nothing is kept, nowhere.
        engine::Log::Warning("no data folder: the play history is not kept in this run");
        return;
    }
    history_ = std::make_unique<PlayHistory>(folder + "/" + kFileName);
    // Set last, so the hook reaches this recorder only once there is a history to write to.
    world.System<TaskRecordHook>().listener = this;
}

void PlayRecorder::TaskPosed(const TaskManagerAddBirds& level) {
    if (!history_) return;
    // A task of this level that ended without a verdict of its own (a third wrong answer) is
    // written; one left unfinished by a level that was left is not.
    if (task_ && task_->level.get() == level.gameObject()) Finish();
    task_.reset();
    const int range = GameState::Instance ? RangeOfScreen(GlobalEnums::ToInt(GameState::Instance->enumScreenType)) : 0;
    if (range == 0) return;  // a level started by hand on a test scene: no range to file it under
    Running running;
    const TaskNumbers::Shown shown = level.ShownNumbers();
    running.line.time = engine::Services::Clock().Now().ToIsoString();
    running.line.add = level.Add;
    running.line.range = range;
    running.line.first = shown.first;
    running.line.second = shown.second;
    running.line.result = shown.result;
    running.posedAt = Now();
    running.level = level.gameObject();
    // The numbers are read now, because a pressed balloon is gone by the time its answer is
    // resolved.
    for (const auto& answer : level.results) {
        if (!answer || AnswerBalloon::IsRight(*answer)) continue;
        if (auto n = NumberOn(*answer)) running.wrongBalloons.push_back({answer, *n, false});
    }
    task_ = std::move(running);
}

void PlayRecorder::AnswerJudged(const TaskManagerAddBirds& level, bool right) {
    if (!task_ || task_->over) return;
    // A task that already holds a wrong answer keeps its outcome: 7 and then 8 for 3+5 stays
    // Wrong, with the answers 7, 8.
    if (task_->line.answers.empty() && task_->pendingWrong == 0)
        task_->line.outcome = right ? TaskOutcome::Right : TaskOutcome::Wrong;
    if (right) {
        task_->line.answers.push_back(level.ShownNumbers().result);
        task_->over = true;
        task_->line.seconds = Now() - task_->posedAt;
    } else {
        ++task_->pendingWrong;
        // Taken at each wrong answer, since a task that ends on one gets no later verdict to take
        // the time from.
        task_->line.seconds = Now() - task_->posedAt;
    }
}

void PlayRecorder::TaskTimedOut(const TaskManagerAddBirds&) {
    if (!task_ || task_->over) return;
    if (task_->line.answers.empty() && task_->pendingWrong == 0) task_->line.outcome = TaskOutcome::Timeout;
    task_->line.seconds = Now() - task_->posedAt;
    task_->over = true;
}

void PlayRecorder::LevelEnded(const TaskManagerAddBirds& level) {
    if (!history_ || !GameState::Instance) return;
    if (task_ && task_->over) Finish();
    const int range = RangeOfScreen(GlobalEnums::ToInt(GameState::Instance->enumScreenType));
    if (range == 0) return;
    history_->AddLevel({engine::Services::Clock().Now().ToIsoString(), level.Add, range, level.LevelScore(),
                        level.missedTasksInLevel});
}

// Needs a running task. A pending wrong answer is matched to a listed balloon whose reference has
// gone empty: with 5, 7 and 9 listed and 7 pressed, 7 is added. The counted mark keeps that
// balloon from being taken again for the next wrong answer.
void PlayRecorder::ResolveWrongAnswers() {
    for (auto& balloon : task_->wrongBalloons) {
        if (task_->pendingWrong == 0) break;
        if (balloon.counted || balloon.object) continue;
        balloon.counted = true;
        task_->line.answers.push_back(balloon.number);
        --task_->pendingWrong;
    }
    task_->pendingWrong = 0;  // a balloon gone unseen (removed with the level) gives no number
}

void PlayRecorder::Finish() {
    ResolveWrongAnswers();
    if (history_) history_->AddTask(task_->line);
    task_.reset();
}

void PlayRecorder::OnFrameEnd() {
    if (!task_) return;
    if (task_->pendingWrong > 0) ResolveWrongAnswers();
    if (task_->over) Finish();
}

void RegisterPlayRecorder() {
    engine::Runtime::AddInstaller("play history", engine::InstallOrder::kGame, [](engine::Runtime& rt) {
        rt.world().System<PlayRecorder>().Open(rt.world(), engine::Services::Application().dataPath());
    });
}

}  // namespace game
