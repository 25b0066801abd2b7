// Writes the play history as the child plays: hears each task of a task level through the
// level's record hook and adds one line per task when it is over, and one per finished level.
// The number a wrong answer carried is the wrong balloon that is gone at the end of the frame
// in which the level judged the answer (the pressed balloon removes itself then; the others
// stay until the task ends).
#pragma once

#include "engine/core/object.h"
#include "engine/core/world_system.h"
#include "game/parents/play_history.h"
#include "game/task/task_record.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class PlayRecorder final : public engine::WorldSystem, public TaskRecordListener {
public:
    static constexpr const char* kFileName = "history.jsonl";

    // Opens the history in `folder` and sets this recorder as the world's task listener.
    void Open(engine::World& world, const std::string& folder);
    PlayHistory* history() { return history_.get(); }

    void TaskPosed(const TaskManagerAddBirds& level) override;
    void AnswerJudged(const TaskManagerAddBirds& level, bool right) override;
    void TaskTimedOut(const TaskManagerAddBirds& level) override;
    void LevelEnded(const TaskManagerAddBirds& level) override;
    void OnFrameEnd() override;
    // Every frame while a task level runs; never otherwise.
    std::optional<double> SecondsUntilDue() const override {
        return task_ ? std::nullopt : std::optional<double>(engine::kNeverDue);
    }

private:
    struct Balloon {
        engine::Ref<engine::GameObject> object;
        int number = 0;
        bool counted = false;
    };
    struct Running {
        TaskLine line;
        engine::Ref<engine::GameObject> level;
        double posedAt = 0;
        std::vector<Balloon> wrongBalloons;
        int pendingWrong = 0;  // judged wrong this frame, number not known yet
        bool over = false;
    };
    void ResolveWrongAnswers();
    void Finish();

    std::unique_ptr<PlayHistory> history_;
    std::optional<Running> task_;
};

// The number range of a level screen (10, 20, 30, 50 or 100), 0 for other screens.
int RangeOfScreen(int screenType);
void RegisterPlayRecorder();

}  // namespace game
