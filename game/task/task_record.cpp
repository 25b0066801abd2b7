/*
 * Each call looks the listener up afresh through the current world's TaskRecordHook, so a listener
 * set or cleared in the middle of a level counts from the next event on.
 */
#include "game/task/task_record.h"

#include "engine/core/world.h"
#include "game/task/task_manager_add_birds.h"

namespace game {
namespace {

TaskRecordListener* ListenerOf(const TaskManagerAddBirds& level) {
    (void)level;
    // A world without the hook and a hook without a listener both come out as null, which the
    // callers skip.
    const TaskRecordHook* hook = engine::World::Current().FindSystem<TaskRecordHook>();
    return hook ? hook->listener : nullptr;
}

}  // namespace

void TaskRecord::Posed(const TaskManagerAddBirds& level) {
    if (TaskRecordListener* l = ListenerOf(level)) l->TaskPosed(level);
}
void TaskRecord::Judged(const TaskManagerAddBirds& level, bool right) {
    if (TaskRecordListener* l = ListenerOf(level)) l->AnswerJudged(level, right);
}
void TaskRecord::TimedOut(const TaskManagerAddBirds& level) {
    if (TaskRecordListener* l = ListenerOf(level)) l->TaskTimedOut(level);
}
void TaskRecord::LevelEnded(const TaskManagerAddBirds& level) {
    if (TaskRecordListener* l = ListenerOf(level)) l->LevelEnded(level);
}

}  // namespace game
