#include "game/autoplay/auto_player.h"

#include "engine/automation/commands.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/scenes/scene_manager.h"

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

bool AutoPlayer::TapObject(const engine::GameObject& object) { return RunTap("tap-object " + object.path()); }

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
    player_.reset();
    auto it = SceneFactories().find(name);
    if (it != SceneFactories().end()) player_ = it->second();
}

void AutoPlayer::OnFrameEnd() {
    if (!world_) return;
    const std::string& active = engine::SceneManager::Of(*world_).activeSceneName();
    if (active != sceneName_) EnterScene(active);
    if (player_) player_->Step(*this);
}

}  // namespace game
