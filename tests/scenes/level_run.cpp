/*
 * Plays one task level in a headless runtime and keeps what happened. The constructor installs the
 * game and hangs a trace listener that copies events into `events_` and, at the first "Back" post
 * that finds a level, snapshots it into `end_`. `Frame` advances the game and, on the first menu,
 * asks for the level once; `RunUntilLevel` and `RunToEnd` repeat it. The listener and the
 * installers are set through static calls and cleared by the destructor, so one session must end
 * before the next begins.
 */
#include "level_run.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/scenes/scene_manager.h"
#include "engine/ui/text.h"
#include "game/core/game_state.h"
#include "game/task/task_manager_add_birds.h"
#include "support/headless_game.h"

#include <chrono>

namespace scene_testing {

namespace {

std::string PanelText(engine::World& world, const char* panel) {
    engine::GameObject* score = world.Find(std::string("Canvas/") + panel + "/Score");
    const engine::Text* text = score ? score->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "";
}

// Without a task manager the defaults come back with `seen` false, so a later "Back" can still
// fill the snapshot.
LevelEnd Snapshot(engine::World& world) {
    LevelEnd end;
    const game::TaskManagerAddBirds* level = world.FindObjectOfType<game::TaskManagerAddBirds>();
    if (!level) return end;
    end.seen = true;
    end.add = level->Add;
    end.birdsInHouse = level->birdsinHouse;
    end.levelScore = level->LevelScore();
    end.missedTasks = level->missedTasksInLevel;
    end.maxZ = level->maxZ;
    for (const auto& bird : level->birdListHolder) {
        engine::Animator* animator = bird ? bird->GetComponent<engine::Animator>() : nullptr;
        // A missing bird or animator adds an empty name, so the indices still match
        // `birdListHolder`.
        end.birdStates.push_back(animator ? animator->currentStateName() : "");
    }
    end.scorePanelText = PanelText(world, "ScorePanel");
    end.extraPanelText = PanelText(world, "ExtraPanel");
    if (const engine::Camera* camera = engine::Camera::main()) end.cameraSize = camera->orthographicSize;
    return end;
}

}  // namespace

std::vector<nlohmann::json> LevelRunResult::Of(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : events)
        if (e["ev"] == ev) out.push_back(e);
    return out;
}

std::vector<nlohmann::json> LevelRunResult::Posts(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (const auto& e : Of("post"))
        if (e["name"] == name) out.push_back(e);
    return out;
}

// Posts without an int payload are skipped, so positions here need not match those in
// `Posts(name)`.
std::vector<int> LevelRunResult::PostedInts(const std::string& name) const {
    std::vector<int> out;
    for (const auto& e : Posts(name))
        if (e["data"].is_object() && e["data"].contains("int")) out.push_back(e["data"]["int"].get<int>());
    return out;
}

LevelSession::LevelSession(LevelRunSettings settings) : settings_(std::move(settings)) {
    testing_support::InstallTheGame();
    runtime_ =
        std::make_unique<engine::Runtime>(testing_support::HeadlessGameOptions(data_.path(), settings_.seed));
    // Set before `Start`, so the boot's own events are recorded too.
    engine::Trace::SetListener([this](const nlohmann::json& e) {
        if (!recording_) return;
        events_.push_back(e);
        // Each session's data folder is a fresh temporary one; it is not part of the play.
        nlohmann::json& kept = events_.back();
        const std::string& folder = data_.path();
        if (kept.contains("key") && kept["key"].is_string()) {
            const std::string key = kept["key"].get<std::string>();
            // Only a leading folder is replaced: with folder "/tmp/a", "/tmp/a/save" becomes
            // "DATA/save", and runs in different folders can be compared.
            if (key.rfind(folder, 0) == 0) kept["key"] = "DATA" + key.substr(folder.size());
        }
        // The level is still whole while its last message is delivered.
        if (e["ev"] == "post" && e["name"] == "Back" && !end_.seen && runtime_) end_ = Snapshot(runtime_->world());
    });
    started_ = runtime_->Start() == 0;
    if (!started_ || !settings_.player) return;
    game::AutoPlaySettings choices = settings_.choices;
    // Overwrites any seed the caller put in `choices`; for seed 7 the expression gives
    // 18581050328.
    choices.seed = settings_.seed * 2654435761u + 1;
    world().System<game::AutoPlayer>().Configure(world(), choices);
}

LevelSession::~LevelSession() {
    recording_ = false;  // the teardown's own messages are not the level's
    // The listener captures `this` and may still be called during the shutdown, so it is removed
    // only once the runtime is gone.
    if (runtime_) runtime_->Finish();
    runtime_.reset();
    engine::Trace::SetListener(nullptr);
    engine::Runtime::ClearInstallers();
}

engine::World& LevelSession::world() { return runtime_->world(); }

void LevelSession::Frame() {
    runtime_->Frame();
    const std::string& active = engine::SceneManager::Of(world()).activeSceneName();
    // Once the managers are up and a menu shows, the child picks a level.
    if (!asked_ && game::GameState::Instance && active.rfind("Menu", 0) == 0) {
        // Set before the post, so the choices are in place when the message is handled.
        game::GameState::Instance->levelDificculty = settings_.difficulty;
        game::GameState::Instance->playMusic = settings_.music;
        world().bus().Post(nullptr, settings_.screenMessage);
        // The level's own menu also starts with "Menu"; without this flag, coming back would ask
        // for the level again.
        asked_ = true;
    }
    if (levelStart_ < 0 && active == settings_.levelScene) levelStart_ = engine::Time::timeAsDouble();
}

// The limit is a reading of the game clock, not a duration: called at 4 with a limit of 10, it has
// 6 seconds left.
bool LevelSession::RunUntilLevel(double maxGameSeconds) {
    if (!started_) return false;
    while (levelStart_ < 0 && engine::Time::timeAsDouble() < maxGameSeconds) Frame();
    if (levelStart_ < 0) return false;
    Frame();  // the level's first frame: its components' set-up
    return true;
}

LevelRunResult LevelSession::RunToEnd() {
    LevelRunResult result;
    const auto wallStart = std::chrono::steady_clock::now();
    while (started_ && !runtime_->stopping() && engine::Time::timeAsDouble() < settings_.maxGameSeconds) {
        Frame();
        // The menu counts only after "Back" was seen, so passing through it on the way in does not
        // end the run.
        if (end_.seen && engine::SceneManager::Of(world()).activeSceneName() == settings_.menuScene) {
            result.backInMenu = true;
            break;
        }
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Includes the way back to the menu; stays 0 if the level was never reached.
    if (levelStart_ >= 0) result.levelSeconds = engine::Time::timeAsDouble() - levelStart_;
    result.events = events_;
    result.end = end_;
    return result;
}

LevelRunResult RunLevel(const LevelRunSettings& settings) {
    LevelSession session(settings);
    return session.RunToEnd();
}

}  // namespace scene_testing
