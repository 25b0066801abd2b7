// What a task level tells whoever keeps a record of play (the parents' history): each task as it
// is posed, each answer as it is judged, a timeout, and the level's end. The level calls the
// functions below; they reach the listener set on the level's world, and with none they do
// nothing. Listeners only read the level: they change nothing a child sees or hears.
#pragma once

#include "engine/core/world_system.h"

namespace game {

class TaskManagerAddBirds;

class TaskRecordListener {
public:
    virtual ~TaskRecordListener() = default;
    virtual void TaskPosed(const TaskManagerAddBirds& level) = 0;
    virtual void AnswerJudged(const TaskManagerAddBirds& level, bool right) = 0;
    virtual void TaskTimedOut(const TaskManagerAddBirds& level) = 0;
    virtual void LevelEnded(const TaskManagerAddBirds& level) = 0;
};

// The world's one listener (not owned).
class TaskRecordHook final : public engine::WorldSystem {
public:
    TaskRecordListener* listener = nullptr;
};

namespace TaskRecord {
void Posed(const TaskManagerAddBirds& level);
void Judged(const TaskManagerAddBirds& level, bool right);
void TimedOut(const TaskManagerAddBirds& level);
void LevelEnded(const TaskManagerAddBirds& level);
}  // namespace TaskRecord

}  // namespace game
