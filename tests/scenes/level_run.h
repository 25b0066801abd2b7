// Runs the real game in this process, headless, from its boot scene with the real assets: into a
// task level through the screen message a level button posts, played by the built-in player,
// until the level has sent the game back to its level menu. Keeps every trace event, and what
// the level looked like when it said "Back".
#pragma once

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/autoplay/auto_player.h"
#include "game/task/task_manager_add_birds.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}  // namespace engine

namespace scene_testing {

struct LevelRunSettings {
    std::string screenMessage = "ScreenToTaskAdd20";  // what the level button posts
    std::string levelScene = "LevelTaskAdd";
    std::string menuScene = "MenuLevelAdd";  // where "Back" leads
    int difficulty = 1;
    bool music = true;
    uint64_t seed = 7;
    bool player = true;             // the built-in player plays (else nobody presses anything)
    game::AutoPlaySettings choices;  // its seed is derived from `seed`
    double maxGameSeconds = 1800;   // a level that is not over by then is stuck
};

// The level as it stood when it posted "Back".
struct LevelEnd {
    bool seen = false;
    bool add = true;
    int birdsInHouse = 0;
    std::vector<std::string> birdStates;  // the animator state of each bird
    int levelScore = 0;
    int missedTasks = 0;
    int maxZ = 0;
    std::string scorePanelText, extraPanelText;
    float cameraSize = 0;  // the main camera's orthographic size
};

struct LevelRunResult {
    std::vector<nlohmann::json> events;
    LevelEnd end;
    bool backInMenu = false;  // the level menu became active after the level
    double levelSeconds = 0;  // game time in the level
    double wallSeconds = 0;

    std::vector<nlohmann::json> Of(const std::string& ev) const;
    std::vector<nlohmann::json> Posts(const std::string& name) const;
    // The int payloads of a message's posts, in order.
    std::vector<int> PostedInts(const std::string& name) const;
};

// One run of the game, frame by frame, for tests that look at the level while it runs.
class LevelSession {
public:
    explicit LevelSession(LevelRunSettings settings);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    bool started() const { return started_; }
    engine::World& world();
    // One frame; on the first menu it presses the level button (posts the screen message).
    void Frame();
    // Frames until the level scene is active and has had its first frame; false if it never is.
    bool RunUntilLevel(double maxGameSeconds = 10);
    // Frames until the level has sent the game back to its menu, or the time limit.
    LevelRunResult RunToEnd();

    const std::vector<nlohmann::json>& events() const { return events_; }
    const std::string& dataFolder() const { return data_.path(); }

private:
    LevelRunSettings settings_;
    testing_support::TempFolder data_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<nlohmann::json> events_;
    LevelEnd end_;
    bool started_ = false;
    bool asked_ = false;
    bool recording_ = true;
    double levelStart_ = -1;
};

LevelRunResult RunLevel(const LevelRunSettings& settings);

// A level nobody plays, for tests that drive it by hand: run into its first frame, its task
// manager at hand. `Base` is the gtest fixture kind (a parameterised test passes its own).
template <typename Base = ::testing::Test>
class IdleLevelTest : public Base {
protected:
    // Called from the test's SetUp; a level that never comes fails it there.
    void StartLevel(LevelRunSettings settings = {}) {
        settings.player = false;
        session = std::make_unique<LevelSession>(std::move(settings));
        ASSERT_TRUE(session->RunUntilLevel());
        level = session->world().FindObjectOfType<game::TaskManagerAddBirds>();
        ASSERT_NE(level, nullptr);
    }
    // Frames until `seconds` of game time have passed.
    void RunFor(double seconds) {
        const double until = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < until - 1e-9) session->Frame();
    }

    std::unique_ptr<LevelSession> session;
    game::TaskManagerAddBirds* level = nullptr;
};

}  // namespace scene_testing
