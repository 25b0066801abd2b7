// A world for the effects and rocket tests, with an assets folder of its own in a temporary
// directory: a template per effect (each with its own particle lifetime) and a clip per sound.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "support/temp_folder.h"
#include "support/trace_capture.h"

namespace effects_testing {

class EffectsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    EffectsTest();

    void Frames(int n);
    // The live (not yet removed) root objects of that name.
    std::vector<engine::GameObject*> Named(const std::string& name) const;
    // The clips of the one-shot sounds played so far, in order.
    std::vector<std::string> OneShots() const;
    std::vector<nlohmann::json> Posts(const std::string& name) const;
    // Writes a template of one particle system with this start lifetime.
    void ParticleTemplate(const std::string& name, float lifetime);

    testing_support::TempFolder assets;
    testing_support::TraceCapture trace;
    engine::World world;

private:
};

}  // namespace effects_testing
