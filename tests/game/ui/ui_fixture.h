// A world with the game state, a sound manager on the game's real clips, the clock set and the
// services reset; sounds are counted from the trace by clip.
#pragma once

#include "engine/animation/animation_module.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/services/services.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_state.h"
#include "support/recorder.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ui_testing {

// The trace is declared before the world, so it is built first and destroyed last and can record
// for the world's whole life.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        engine::RegisterAudioTypes();
        engine::RegisterAnimationTypes();
        engine::Assets::SetRoot(std::string(SKYSUMS_SOURCE_DIR) + "/assets");
        engine::Assets::ClearCache();
        engine::Services::Localization().Reload();
        engine::Services::Clock().SetNow(*engine::ParseLocalDateTime("2024-05-10T12:00:00"));
        state = world.CreateObject("GameState")->AddComponent<game::GameState>();
        engine::GameObject* sm = world.CreateObject("SoundManager");
        // The sources are added before the manager, with playOnAwake off so that they do not start
        // playing by themselves and disturb the sound counts.
        for (int i = 0; i < 3; ++i) sm->AddComponent<engine::AudioSource>()->playOnAwake = false;
        sounds = sm->AddComponent<game::SoundManager>();
        sounds->musicStrak1.SetPath("audio/click_1.ogg");
        sounds->musicStrak2.SetPath("audio/click_2.ogg");
        sounds->baloonPop.SetPath("audio/pop.ogg");
        sounds->audioMusic.SetPath("audio/music_menu.ogg");
        // One frame runs here, before the constructor of a derived fixture adds its own objects.
        Frames(1);
    }

    void Frames(int n) { testing_support::RunFrames(world, n); }
    // Time is counted at 60 frames a second, and adding 0.5 rounds to the nearest frame: 0.9 s
    // gives 54.5, cut to 54. Negative times are not meant.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Plays of a clip since the test began (or since the last ForgetSounds).
    int Played(const std::string& clip) const {
        int n = 0;
        for (const auto& e : trace.Of("sound"))
            if (e["clip"] == clip && e["mode"] != "stop") ++n;
        // If a clip had played three times before ForgetSounds and five times by now, the result
        // is 5 - 3 = 2.
        return n - forgotten_.count(clip);
    }
    // The trace itself is kept, so its other events stay available. The set is cleared first
    // because the loop collects the whole trace again, and old entries would otherwise be
    // subtracted twice.
    void ForgetSounds() {
        forgotten_.clear();
        for (const auto& e : trace.Of("sound"))
            if (e["mode"] != "stop") forgotten_.insert(e["clip"].get<std::string>());
    }
    int Stores() const { return static_cast<int>(trace.Of("store").size()); }

    testing_support::TraceCapture trace;
    engine::World world;
    game::GameState* state = nullptr;
    game::SoundManager* sounds = nullptr;

private:
    // A multiset keeps one entry per play, which a plain set would merge into one per clip.
    std::multiset<std::string> forgotten_;
};

}  // namespace ui_testing
