// The real game in this process, headless, on the real assets, from its boot scene: frames,
// screens reached through their messages, taps and keys as a child would give them, and the
// trace events of the run.
#pragma once

#include "engine/automation/commands.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/scenes/scene_manager.h"
#include "support/headless_game.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace scene_testing {

class RealGame : public ::testing::Test {
protected:
    virtual std::string Language() const { return "en-US"; }

    void SetUp() override {
        testing_support::InstallTheGame();
        engine::Options o = testing_support::HeadlessGameOptions(data_.path(), 5);
        o.lang = Language();
        runtime_ = std::make_unique<engine::Runtime>(o);
        engine::Trace::SetListener([this](const nlohmann::json& e) { events_.push_back(e); });
        ASSERT_EQ(runtime_->Start(), 0);
    }
    void TearDown() override {
        if (runtime_) runtime_->Finish();
        runtime_.reset();
        engine::Trace::SetListener(nullptr);
        engine::Runtime::ClearInstallers();
    }

    engine::World& world() { return runtime_->world(); }
    std::string Scene() { return engine::SceneManager::Of(world()).activeSceneName(); }
    void Frame() { runtime_->Frame(); }
    void Seconds(double s) {
        const double end = engine::Time::timeAsDouble() + s;
        while (engine::Time::timeAsDouble() < end) Frame();
    }
    // Frames until `scene` is active (false if not within ten seconds), then one more second
    // for it to fade in.
    bool ReachScene(const std::string& scene) {
        for (int i = 0; i < 600 && Scene() != scene; ++i) Frame();
        if (Scene() != scene) return false;
        Seconds(1.0);
        return true;
    }
    bool Open(const std::string& message, const std::string& scene) {
        world().bus().Post(nullptr, message);
        return ReachScene(scene);
    }
    template <typename T>
    T* Find(const std::string& path) {
        engine::GameObject* o = world().Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) {
        engine::GameObject* o = world().Find(path);
        return o && o->activeInHierarchy();
    }
    // A press and release on the object, as a finger would, within one frame.
    bool Tap(const std::string& path) {
        engine::CommandContext context;
        context.source = engine::CommandContext::Source::Script;
        context.origin = "test";
        context.duringFrame = false;
        return engine::Commands::Run("tap-object " + path, context).ok();
    }
    void Key(const std::string& name) {
        engine::Input::FeedKey(name, true);
        Frame();
        engine::Input::FeedKey(name, false);
        Frame();
    }
    // The trace events of a kind since event number `from`.
    std::vector<nlohmann::json> Events(const std::string& ev, size_t from = 0) const {
        std::vector<nlohmann::json> out;
        for (size_t i = from; i < events_.size(); ++i)
            if (events_[i]["ev"] == ev) out.push_back(events_[i]);
        return out;
    }
    size_t EventCount() const { return events_.size(); }

    testing_support::TempFolder data_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::vector<nlohmann::json> events_;
};

}  // namespace scene_testing
