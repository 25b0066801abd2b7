// A test fixture around one GameSession: the real game in this process, headless, on the real
// assets, from its boot scene, in the language the test names, with short names for what the
// menu and layout tests do most (frames, screens reached through their messages, taps, keys,
// and the trace events of the run).
#pragma once

#include "game_session.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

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
        session_ = std::make_unique<GameSession>(5, Language());
        ASSERT_TRUE(session_->started());
    }
    void TearDown() override { session_.reset(); }

    engine::World& world() { return session_->world(); }
    std::string Scene() { return session_->activeScene(); }
    void Frame() { session_->Frames(1); }
    // Game time, however many frames it takes.
    void Seconds(double s) {
        const double end = engine::Time::timeAsDouble() + s;
        while (engine::Time::timeAsDouble() < end) Frame();
    }
    bool ReachScene(const std::string& scene) { return session_->RunUntilScene(scene); }
    bool Open(const std::string& message, const std::string& scene) { return session_->Open(message, scene); }
    template <typename T>
    T* Find(const std::string& path) {
        engine::GameObject* o = session_->Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    bool Active(const std::string& path) {
        engine::GameObject* o = session_->Find(path);
        return o && o->activeInHierarchy();
    }
    bool Tap(const std::string& path) { return session_->TapObjectInOneFrame(path); }
    void Key(const std::string& name) { session_->PressKey(name); }
    std::vector<nlohmann::json> Events(const std::string& ev, size_t from = 0) const { return session_->Of(ev, from); }
    size_t EventCount() const { return session_->eventCount(); }

    std::unique_ptr<GameSession> session_;
};

}  // namespace scene_testing
