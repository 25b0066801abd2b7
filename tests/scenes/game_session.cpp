/*
 * Runs one whole game inside the test's process and moves it on only when a test asks. The
 * constructor fills the data folder, resets the services and installs the game before it builds
 * and starts the runtime. Waits, gestures and key presses then advance the game through Frames,
 * while the trace listener collects events for Of to filter. Services, installers and the listener
 * are shared by the process, so sessions must follow one another and never overlap; the destructor
 * puts them back.
 */
#include "game_session.h"

#include "engine/automation/commands.h"
#include "engine/automation/input_commands.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scenes/scene_manager.h"
#include "engine/services/services.h"
#include "support/headless_game.h"

#include <gtest/gtest.h>

namespace scene_testing {

GameSession::GameSession(uint64_t seed, const std::string& lang, int width, int height,
                         const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, text] : files) data_.Write(name, text);
    engine::Services::ResetToDefaults();  // nothing stored by an earlier session
    testing_support::InstallTheGame();
    engine::Options o = testing_support::HeadlessGameOptions(data_.path(), seed);
    o.lang = lang;
    o.windowWidth = width;
    o.windowHeight = height;
    o.windowSizeGiven = true;
    runtime_ = std::make_unique<engine::Runtime>(o);
    // Set before Start so that events traced during start-up are kept too. The lambda holds this,
    // so the session must stay at one address until the destructor removes the listener.
    engine::Trace::SetListener([this](const nlohmann::json& e) { events_.push_back(e); });
    started_ = runtime_->Start() == 0;
}

GameSession::~GameSession() {
    // Removed first because it writes into events_; whatever Finish traces is therefore not
    // recorded.
    engine::Trace::SetListener(nullptr);
    if (runtime_) runtime_->Finish();
    runtime_.reset();
    engine::Runtime::ClearInstallers();
    engine::Services::ResetToDefaults();
}

engine::World& GameSession::world() { return runtime_->world(); }

void GameSession::Frames(int n) {
    // After a failed start this does nothing, so game time stands still and a loop waiting on it
    // needs its own check of started_.
    for (int i = 0; i < n && started_; ++i) runtime_->Frame();
}

std::string GameSession::activeScene() { return engine::SceneManager::Of(world()).activeSceneName(); }

bool GameSession::RunUntilScene(const std::string& scene, double maxSeconds) {
    // The limit counts game time, not wall-clock time. A scene that is already active counts as
    // reached at once.
    const double end = engine::Time::timeAsDouble() + maxSeconds;
    while (started_ && activeScene() != scene && engine::Time::timeAsDouble() < end) Frames(1);
    if (activeScene() != scene) return false;
    Seconds(1);  // its first frames: set-up, and the fade that uncovers it
    return true;
}

bool GameSession::Open(const std::string& message, const std::string& scene) {
    world().bus().Post(nullptr, message);
    return RunUntilScene(scene);
}

void GameSession::FinishGesture() {
    // The guard ends the wait if the pointer never becomes idle, as when the game has not started
    // and Frames does nothing.
    for (int guard = 0; guard < 100000 && engine::InstallInput().syntheticPointer().busy(); ++guard) Frames(1);
    Frames(1);  // the release is routed
}

void GameSession::Tap(engine::Vec2 screen) {
    engine::InstallInput().syntheticPointer().Tap(screen);
    FinishGesture();
}

void GameSession::Hold(engine::Vec2 screen, float seconds) {
    // A drag that ends where it began is a press held in place.
    engine::InstallInput().syntheticPointer().Drag(screen, screen, seconds);
    FinishGesture();
}

engine::GameObject* GameSession::Find(const std::string& path) { return world().Find(path); }

engine::Vec2 GameSession::CentreOf(const std::string& path) {
    engine::GameObject* object = Find(path);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the failure is
    // recorded and a default point returned.
    EXPECT_NE(object, nullptr) << path;
    if (!object) return {};
    const engine::Result<engine::Vec2> point = engine::ScreenPointOf(*object);
    EXPECT_TRUE(point.ok()) << path << ": " << point.error();
    return point ? *point : engine::Vec2{};
}

void GameSession::TapObject(const std::string& path) { Tap(CentreOf(path)); }

bool GameSession::TapObjectInOneFrame(const std::string& path) {
    engine::CommandContext context;
    context.source = engine::CommandContext::Source::Script;
    context.origin = "test";
    context.duringFrame = false;
    return engine::Commands::Run("tap-object " + path, context).ok();
}

void GameSession::PressKey(const std::string& name) {
    engine::Input::FeedKey(name, true);
    Frames(1);
    engine::Input::FeedKey(name, false);
    Frames(1);
}

// Returns copies, so the result outlives ClearEvents. Pass an earlier eventCount() as from to see
// only what came later.
std::vector<nlohmann::json> GameSession::Of(const std::string& ev, size_t from) const {
    std::vector<nlohmann::json> out;
    for (size_t i = from; i < events_.size(); ++i)
        if (events_[i]["ev"] == ev) out.push_back(events_[i]);
    return out;
}

}  // namespace scene_testing
