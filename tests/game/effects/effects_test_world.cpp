/*
 * Builds the world that effects tests run in and reads back what happened there. The constructor
 * registers loaders and component types, fixes the random seed and fills a temporary assets folder
 * with short clips. Tests then add templates, step frames, and query either the world's root
 * objects or the events recorded in the trace.
 */
#include "effects_test_world.h"

#include "engine/audio/audio_fixture.h"
#include "engine/audio/audio_module.h"
#include "engine/core/random.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/input/input_system.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/runtime/render_module.h"
#include "game/game.h"

namespace effects_testing {

// The members exist before this body runs, in the order assets, trace, world. They are destroyed
// in reverse, so the world goes while the trace and the folder are still there.
EffectsTest::EffectsTest() {
    engine::Prefab::RegisterLoader();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    engine::RegisterParticleTypes();
    engine::RegisterPhysicsTypes();
    game::RegisterAll();
    // A fixed seed makes random choices repeat from run to run.
    engine::Random::Seed(11);
    engine::Assets::SetRoot(assets.path());
    for (const char* clip : {"boom", "wrong", "tint", "fireworks", "whoosh"})
        assets.Write(std::string("audio/") + clip + ".wav", audio_testing::MakeWav({0.5}));
    // The cache is reached through static calls and outlives a fixture, so an earlier test's asset
    // under the same path must not be served here.
    engine::Assets::ClearCache();
    world.System<engine::InputSystem>();
}

void EffectsTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
}

void EffectsTest::ParticleTemplate(const std::string& name, float lifetime) {
    // Equal min and max give all three particles the same lifetime, so a test can tell when the
    // effect ends. A lifetime of 0.5 is written as 0.500000. The name goes into the JSON
    // unescaped, so it must hold no quotes or backslashes.
    assets.Write("prefabs/" + name + ".json",
                 R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "fields": {
                     "loop": false, "startLifetime": {"min": )" +
                     std::to_string(lifetime) + R"(, "max": )" + std::to_string(lifetime) + R"(},
                     "startColor": {"min": [0.5, 0.5, 0.5, 1], "max": [0.5, 0.5, 0.5, 1]},
                     "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 3}]}}}]})");
}

// Children of that name are not found. Several roots may share a name, and none gives an empty
// list.
std::vector<engine::GameObject*> EffectsTest::Named(const std::string& name) const {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* root : world.roots())
        if (root->name() == name && !root->destroyPending()) out.push_back(root);
    return out;
}

std::vector<std::string> EffectsTest::OneShots() const {
    std::vector<std::string> out;
    // Reads the trace from its beginning, so a later call returns the earlier sounds again.
    for (auto& e : trace.Of("sound"))
        if (e["mode"] == "one-shot") out.push_back(e["clip"].get<std::string>());
    return out;
}

std::vector<nlohmann::json> EffectsTest::Posts(const std::string& name) const {
    std::vector<nlohmann::json> out;
    // Whole events are returned, so tests can also check the data, the sender and the frame.
    for (auto& e : trace.Of("post"))
        if (e["name"] == name) out.push_back(e);
    return out;
}

}  // namespace effects_testing
