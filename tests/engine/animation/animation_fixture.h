// A world with the animation types registered, an assets folder of its own in a temporary
// directory (where tests write clip and controller files), and the log collected in memory.
#pragma once

#include "engine/animation/animation.h"
#include "engine/animation/animation_module.h"
#include "engine/animation/animator.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "support/temp_assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace animation_testing {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "animations");
        engine::RegisterAnimationTypes();
        engine::Trace::SetListener([this](const nlohmann::json& e) {
            if (e["ev"] == "log") logs.push_back({e["level"].get<std::string>(), e["text"].get<std::string>()});
        });
    }
    void TearDown() override {
        engine::Trace::SetListener(nullptr);
    }

    // Writes assets/animations/<name> and gives its asset path.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "animations" / name, std::ios::binary) << text;
        return "animations/" + name;
    }
    std::string WriteJson(const std::string& name, const nlohmann::json& data) { return Write(name, data.dump()); }

    // Frames of 1/60 s until `seconds` of game time have passed since the call.
    void RunFor(double seconds) {
        const auto frames = static_cast<int>(std::llround(seconds * 60));
        for (int i = 0; i < frames; ++i) world.Frame(1.0f / 60.0f);
    }

    std::vector<std::string> Logs(const std::string& level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : logs)
            if (l == level) out.push_back(text);
        return out;
    }

    testing_support::TempAssets assets;
    const std::filesystem::path dir = assets.root();
    std::vector<std::pair<std::string, std::string>> logs;
    engine::World world;
};

}  // namespace animation_testing
