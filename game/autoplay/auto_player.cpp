#include "game/autoplay/auto_player.h"

#include "engine/automation/commands.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scenes/scene_manager.h"
#include "game/autoplay/screen_reading.h"

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

std::map<std::string, AutoPlayer::Factory>& SceneFactories() {
    static std::map<std::string, AutoPlayer::Factory> factories;
    return factories;
}

// A tap presses in one frame and releases in the next; a finger then lifts for a frame.
constexpr int64_t kFramesPerTap = 3;

}  // namespace

void AutoPlayer::RegisterScene(const std::string& sceneName, Factory factory) {
    SceneFactories()[sceneName] = std::move(factory);
}

bool AutoPlayer::HasSceneFor(const std::string& sceneName) { return SceneFactories().count(sceneName) > 0; }

void AutoPlayer::Configure(engine::World& world, const AutoPlaySettings& settings) {
    world_ = &world;
    settings_ = settings;
    random_.seed(static_cast<std::mt19937::result_type>(settings.seed ^ (settings.seed >> 32)));
}

double AutoPlayer::sceneTime() const { return engine::Time::timeAsDouble() - sceneStart_; }

// The generator's raw numbers are mapped here rather than through the standard distributions,
// whose results differ between standard libraries.
float AutoPlayer::Range(float min, float max) {
    const float unit = static_cast<float>(random_() >> 8) / static_cast<float>(1u << 24);
    return min + (max - min) * unit;
}

int AutoPlayer::Range(int min, int max) {
    if (max <= min) return min;
    return min + static_cast<int>(random_() % static_cast<uint32_t>(max - min));
}

bool AutoPlayer::Chance(float probability) { return Range(0.0f, 1.0f) < probability; }

bool AutoPlayer::readyToTap() const { return engine::Time::frameCount() - lastTapFrame_ >= kFramesPerTap; }

bool AutoPlayer::TapWorld(engine::Vec3 point) {
    char command[96];
    std::snprintf(command, sizeof command, "tap-world %.4f %.4f", point.x, point.y);
    return RunTap(command);
}

bool AutoPlayer::TapObject(const engine::GameObject& object) {
    if (!RunTap("tap-object " + object.path())) return false;
    lastTarget_ = const_cast<engine::GameObject*>(&object);
    return true;
}

bool AutoPlayer::RunTap(const std::string& command) {
    if (!readyToTap()) return false;
    engine::CommandContext context;
    context.source = engine::CommandContext::Source::Script;
    context.origin = "autoplay";
    context.duringFrame = true;
    const engine::Answer answer = engine::Commands::Run(command, context);
    if (!answer.ok()) {
        engine::Log::Warning("autoplay: " + command + " failed: " + answer.error());
        return false;
    }
    lastTapFrame_ = engine::Time::frameCount();
    ++taps_;
    return true;
}

void AutoPlayer::EnterScene(const std::string& name) {
    sceneName_ = name;
    sceneStart_ = engine::Time::timeAsDouble();
    lastChange_ = sceneStart_;
    stuckInARow_ = 0;
    lastTarget_ = nullptr;
    StartScenePlayer();
}

void AutoPlayer::StartScenePlayer() {
    player_.reset();
    auto it = SceneFactories().find(sceneName_);
    if (it != SceneFactories().end()) player_ = it->second();
}

void AutoPlayer::OnFrameEnd() {
    if (!world_) return;
    const std::string& active = engine::SceneManager::Of(*world_).activeSceneName();
    if (active != sceneName_) EnterScene(active);
    if (!player_) return;
    player_->Step(*this);
    WatchForChange();
}

// The scene players follow their plan for the screens they know. Anything else (a prompt that
// opens over the menu, a question, a gate, a tap that did not count) shows as a screen on which
// nothing changes any more; the player then deals with what covers the thing it last pressed and
// starts its plan for the scene afresh.
void AutoPlayer::WatchForChange() {
    constexpr int64_t kLookEvery = 15;  // frames: a quarter of a second
    if (engine::Time::frameCount() % kLookEvery != 0) return;
    const double now = engine::Time::timeAsDouble();
    std::string screen = ScreenReading::VisibleLabels(*world_);
    if (screen != shownScreen_) {
        shownScreen_ = std::move(screen);
        lastChange_ = now;
        stuckInARow_ = 0;
        tried_.clear();
        return;
    }
    if (now - lastChange_ < player_->patience()) return;
    lastChange_ = now;
    Recover();
}

void AutoPlayer::Recover() {
    ++recoveries_;
    ++stuckInARow_;
    engine::Log::Info("autoplay: nothing has changed on the screen for a while; looking again");
    engine::GameObject* target = lastTarget_.get();
    lastTarget_ = nullptr;
    if (target && target->activeInHierarchy() && DismissWhatCovers(*target)) {
        StartScenePlayer();
        return;
    }
    // Nothing covers it: start over, and if that did not help either, press the key that closes
    // things and goes back.
    if (stuckInARow_ % 2 == 0) RunTap("key Escape");
    StartScenePlayer();
}

// When something covers what the player last pressed, it presses one of the controls of that
// covering thing (never one that would leave the game).
bool AutoPlayer::DismissWhatCovers(const engine::GameObject& target) {
    std::vector<engine::GameObject*> controls = ScreenReading::ControlsCovering(*world_, target);
    if (controls.empty()) return false;
    // Each control once while the screen stays stuck, so a way out is found among them.
    std::vector<engine::GameObject*> untried;
    for (engine::GameObject* control : controls) {
        const bool tried = std::any_of(tried_.begin(), tried_.end(), [&](auto& t) { return t.get() == control; });
        if (!tried) untried.push_back(control);
    }
    if (untried.empty()) tried_.clear();
    else controls = untried;
    engine::GameObject* choice = controls[static_cast<size_t>(Range(0, static_cast<int>(controls.size())))];
    tried_.emplace_back(choice);
    lastTapFrame_ = -100;  // the stuck plan's own timing does not hold this press back
    return TapObject(*choice);
}

}  // namespace game
