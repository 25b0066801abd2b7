// Particle systems made from template files and changed through their bound fields.
#include <gtest/gtest.h>


#include "engine/core/world.h"
#include "engine/data/instantiate.h"
#include "engine/data/json_fields.h"
#include "engine/data/prefab.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/register_particle_types.h"
#include "support/recorder.h"
#include "support/temp_assets.h"
#include "support/status_assert.h"

using namespace engine;
using nlohmann::json;
using testing_support::RunFrames;

namespace {

// Covers the two ways data reaches a system: a whole template through Instantiate, and single
// fields through SetField and DumpFields.
class ParticleSceneDataTest : public ::testing::Test {
protected:
    // Templates name their components by type, so the types and the loader must be registered
    // before the first Load.
    void SetUp() override {
        RegisterParticleTypes();
        Prefab::RegisterLoader();
    }
    std::shared_ptr<Prefab> Write(const std::string& name, const std::string& text) {
        assets.Write("prefabs/" + name, text);
        return Assets::Load<Prefab>("prefabs/" + name);
    }

    // Declared before the world and so destroyed after it: the objects go while the temporary
    // assets still exist.
    testing_support::TempAssets assets;
    World world;
};

TEST_F(ParticleSceneDataTest, TemplateSetsEverythingBeforeItPlays) {
    const char* text = R"({
      "name": "Burst",
      "components": [{"type": "ParticleSystem", "fields": {
        "playOnAwake": %s, "loop": false, "duration": 0.5,
        "startLifetime": {"min": 2, "max": 2}, "startSpeed": {"min": 1, "max": 3},
        "startColor": {"min": [1, 0, 0, 1], "max": [1, 0, 0, 1]},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]},
        "shape": {"shapeType": 0, "radius": 0.5},
        "colorOverLifetime": {"enabled": true}}}]})";
    for (bool play : {true, false}) {
        char buffer[1024];
        // The %s for playOnAwake is the text's only placeholder. A literal percent sign added to
        // the JSON would have to be doubled.
        std::snprintf(buffer, sizeof buffer, text, play ? "true" : "false");
        // Each case has a name of its own, so the second load cannot give back the first case's
        // prefab.
        auto prefab = Write(play ? "Playing.json" : "Held.json", buffer);
        ASSERT_TRUE(prefab);
        GameObject* made = Instantiate(*prefab, Vec3{1, 1, 0}, 0);
        auto* ps = made->GetComponent<ParticleSystem>();
        ASSERT_TRUE(ps);
        // Checked before any frame runs: the template's playOnAwake must already be in place when
        // the system wakes.
        EXPECT_EQ(ps->isPlaying(), play);
        RunFrames(world, 1);
        // The rate is 0, so the 12 come from the burst at time 0, which falls in the first frame.
        EXPECT_EQ(ps->particleCount(), play ? 12 : 0) << "playOnAwake " << play;
        if (!play) continue;
        std::vector<Particle> live;
        ps->GetParticles(live);
        for (const Particle& p : live) {
            EXPECT_EQ(p.color, (Color{1, 0, 0, 1}));
            EXPECT_EQ(p.startLifetime, 2);
            // A particle starts at most 0.5 from the spawn point and may have flown one frame at
            // up to 3 units/s, another 0.05: 0.55 in all, plus a little for rounding.
            EXPECT_LE(Vec2::Distance(p.position.xy(), {1, 1}), 0.5f + 3.0f / 60 + 1e-4f);
        }
    }
}

TEST_F(ParticleSceneDataTest, FieldsDumpAndSet) {
    GameObject* go = world.CreateObject("effect");
    auto* ps = go->AddComponent<ParticleSystem>();
    ASSERT_TRUE(Succeeded(SetField(*ps, "startLifetime", json::parse(R"({"min": 1, "max": 1.5})"))));
    ASSERT_TRUE(Succeeded(SetField(
        *ps, "emission", json::parse(R"({"rateOverTime": 4, "bursts": [{"time": 0.25, "count": 3}]})"))));
    EXPECT_EQ(ps->startLifetime.max, 1.5f);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, 3);
    // The refused value must leave the old one in place: the dump below still holds the burst of 3
    // at 0.25.
    EXPECT_FALSE(SetField(*ps, "emission", json::parse("12")));  // a record, not a number

    const json d = DumpFields(*ps);
    // Values such as 1.5 and 0.25 are exact as floats, so the JSON can be compared without a
    // tolerance.
    EXPECT_EQ(d["startLifetime"], json::parse(R"({"min":1,"max":1.5})"));
    EXPECT_EQ(d["emission"]["bursts"], json::parse(R"([{"time":0.25,"count":3}])"));
    // None of these were set here; fields left at their defaults must be dumped too.
    for (const char* field :
         {"duration", "loop", "playOnAwake", "startSpeed", "startSize", "startColor", "gravityModifier",
          "simulationSpace", "maxParticles", "shape", "colorOverLifetime", "sprite", "sortingOrder"}) {
        EXPECT_TRUE(d.contains(field)) << field;
    }
}

}  // namespace
