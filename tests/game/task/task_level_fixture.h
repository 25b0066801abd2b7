// A task level built in code: the game state, a tree with branches, perches and houses, eight
// waypoints, the task text, the sun, the rain holder, the two counters and the controller, with
// the templates of this folder's fixture assets (real answer balloons and rockets). The
// persistent managers and the counters are stood in for: the stand-ins record what the level
// asks of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/messages/notification_bus.h"
#include "game/core/game_state.h"
#include "game/core/global_enums.h"
#include "game/task/level_services.h"
#include "game/task/task_manager_add_birds.h"
#include "support/trace_capture.h"

namespace task_testing {

// Everything the stand-ins saw, in order ("ExtraPanel AddScore 10", "PlaySoundWarning" ...).
std::vector<std::string>& Calls();
int CountCalls(const std::string& call);

// The level's counters, found by the game state under this type name.
class ScoreAdder final : public engine::Component {
    ENGINE_COMPONENT(ScoreAdder)
public:
    int32_t total = 0;
    void AddScore(int32_t n);
    void AddScoreNoPopUp(int32_t n);
    static void Operations(engine::OperationTable<ScoreAdder>& ops) {
        ops("AddScore", &ScoreAdder::AddScore);
        ops("AddScoreNoPopUp", &ScoreAdder::AddScoreNoPopUp);
    }
};

// Listens to the messages the level sends out of its scene.
class MessageLog final : public engine::Component {
    ENGINE_COMPONENT(MessageLog)
public:
    void Start() override;
    void Back() { Calls().push_back("Back"); }
    void SetGUIfreeToClick(const engine::Notification& n) {
        const auto flag = n.data.asBool();
        Calls().push_back(std::string("SetGUIfreeToClick ") + (!flag ? "?" : *flag ? "true" : "false"));
    }
    static void Operations(engine::OperationTable<MessageLog>& ops) {
        ops("Back", &MessageLog::Back);
        ops("SetGUIfreeToClick", &MessageLog::SetGUIfreeToClick);
    }
};

// The managers and the screen as the level sees them: a 9 x 16 view centred on the origin, on a
// screen twice the reference width.
class RecordingServices final : public game::LevelServices {
public:
    float lastStageLength = 2.0f;
    void PlaySoundWarning() override { Calls().push_back("PlaySoundWarning"); }
    void PlayExplosionRain() override { Calls().push_back("PlayExplosionRain"); }
    void PlaySoundWellDone() override { Calls().push_back("PlaySoundWellDone"); }
    void PlaySoundInfo() override { Calls().push_back("PlaySoundInfo"); }
    float PlayLastStageFinished() override {
        Calls().push_back("PlayLastStageFinished");
        return lastStageLength;
    }
    void PlayBirdy() override { Calls().push_back("PlayBirdy"); }
    void PlayBirdyFalseAnswer() override { Calls().push_back("PlayBirdyFalseAnswer"); }
    void PlayParot() override { Calls().push_back("PlayParot"); }
    void SandStormEffect(engine::Vec3 p) override;
    void HideBanner() override { Calls().push_back("HideBanner"); }
    float WorldWidth() override { return 9; }
    engine::Vec3 BottomLeft() override { return {-4.5f, -8, 0}; }
    engine::Vec3 BottomCenter() override { return {0, -8, 0}; }
    engine::Vec3 BottomRight() override { return {4.5f, -8, 0}; }
    engine::Vec3 ChangedScale() override { return {2, 2, 1}; }
    float GrowUpFactor() override { return 1.5f; }
};

struct LevelSpec {
    bool add = true;
    int32_t difficulty = 1;
    game::GlobalEnums::ScreenType screen = game::GlobalEnums::ScreenType::TaskAdd10;
    int branches = 3;
    int waypoints = 8;
    bool numberHolder = true;
    bool rainBalloon = true;
    bool rocket = true;
    float sceneBalloonDelay = 0.5f;  // timeDelayNewBaloon as the scene sets it
};

void RegisterTestTypes();
std::string FixtureAssets();

class TaskLevelTest : public ::testing::Test {
protected:
    TaskLevelTest();
    ~TaskLevelTest() override;

    // Builds the level and runs its first frame (the controller's scene start).
    void Build(const LevelSpec& spec = {});

    game::TaskManagerAddBirds& level() { return *level_; }
    game::GameState& state() { return *state_; }
    RecordingServices& services() { return *services_; }
    engine::Text& taskText() { return *text_; }

    void Post(const std::string& name, engine::Value data = {}) {
        world.bus().Post(nullptr, name, std::move(data));
    }
    void Frames(int n);
    void RunFor(double seconds);  // whole frames of 1/60 s
    // Frames until `done` holds; the seconds that took, or -1 after `limit` seconds.
    double RunUntil(const std::function<bool()>& done, double limit);

    // The answer balloons not yet removed, in the level's order (the right one first).
    std::vector<engine::GameObject*> Answers();
    std::string Label(engine::GameObject* balloon) const;
    // What a pressed balloon does: it reports its answer and goes away.
    void AnswerRight();
    void AnswerWrong();
    // Poses a task and answers it right at once.
    void SolveOne();
    // Explosions the effects service has made so far (each stays 3.3 s).
    int Explosions() const;
    // Where the climbing bird sits: the name of its parent.
    std::string BirdPlace(int bird) const;

    testing_support::TraceCapture trace;
    engine::World world;
    engine::GameObject* cactus = nullptr;
    std::vector<engine::GameObject*> branches;
    std::vector<engine::GameObject*> waypoints;
    engine::GameObject* sun = nullptr;
    engine::GameObject* horizon = nullptr;
    engine::GameObject* rainHolder = nullptr;
    ScoreAdder* scorePanel = nullptr;
    ScoreAdder* extraPanel = nullptr;

private:
    void BuildTree(int branchCount);
    void BuildPlaces(int waypointCount);
    void BuildDisplay();
    RecordingServices* services_ = nullptr;
    game::GameState* state_ = nullptr;
    game::TaskManagerAddBirds* level_ = nullptr;
    engine::Text* text_ = nullptr;
};

}  // namespace task_testing
