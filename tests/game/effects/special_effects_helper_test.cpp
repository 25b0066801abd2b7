// The effects manager: which template each effect copies, in which colour, for how long, with
// which sound; the two-layer burst; one manager for the whole run.
#include "game/effects/special_effects_helper.h"

#include <cmath>
#include <functional>
#include <set>

#include "effects_test_world.h"
#include "engine/audio/audio_source.h"
#include "engine/core/mathf.h"
#include "engine/particles/particle_system.h"
#include "game/util/global_methodes.h"

using effects_testing::EffectsTest;
using game::SpecialEffectsHelper;
using game::GlobalEnums::enumColorNames;

namespace {

// Expected where an effect leaves the colour of its copy alone.
constexpr engine::Color kTemplateGrey{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Vec3 kAt{1.5f, -2, 0};

// Fixture with one manager that has already run a frame, and a template for each effect. The
// templates differ in name and in their second argument, so a copy of the wrong template, or one
// kept for the wrong time, shows up in the checks.
class SpecialEffectsTest : public EffectsTest {
protected:
    SpecialEffectsTest() {
        ParticleTemplate("PenBurst", 1.0f);
        ParticleTemplate("WrongBurst", 0.5f);
        ParticleTemplate("TintShot", 2.0f);
        ParticleTemplate("Sand", 0.25f);
        ParticleTemplate("Small", 0.75f);
        // Two layers, parent and child, each with a particle lifetime of 9 s. That is far from the
        // 3 s the burst should last, so a duration worked out from the particles could not pass
        // for the fixed one.
        assets.Write("prefabs/Letters.json", R"({"name": "Letters",
            "components": [{"type": "ParticleSystem", "fields": {"startLifetime": {"min": 9, "max": 9}}}],
            "children": [{"name": "Inner",
                          "components": [{"type": "ParticleSystem", "fields": {"startLifetime": {"min": 9, "max": 9}}}]}]})");
        effects = Manager("SpecialEffectsHelper");
        Frames(1);
    }

    // Builds a manager with every template and sound set before a frame runs. The returned pointer
    // is good for the fixture's first manager, but a later one removes itself in the next frame,
    // so its pointer must not be used after that.
    SpecialEffectsHelper* Manager(const std::string& name) {
        engine::GameObject* go = world.CreateObject(name);
        // Turned off so that the source plays nothing by itself and the recorded sounds come from
        // the effects.
        go->AddComponent<engine::AudioSource>()->playOnAwake = false;
        auto* m = go->AddComponent<SpecialEffectsHelper>();
        m->TargetHitWithPenColorExplosionEffect.SetPath("prefabs/PenBurst.json");
        m->TargetHitWithWrongColorExplosionEffect.SetPath("prefabs/WrongBurst.json");
        m->TintShootEffect.SetPath("prefabs/TintShot.json");
        m->SandStorm.SetPath("prefabs/Sand.json");
        m->SmallExplosionEffect.SetPath("prefabs/Small.json");
        m->LeterExplosionEffect2.SetPath("prefabs/Letters.json");
        m->audioCollorExplosion.SetPath("audio/boom.wav");
        m->audioWrongCollorExplosion.SetPath("audio/wrong.wav");
        m->audioTintShoot.SetPath("audio/tint.wav");
        m->audiofireworks.SetPath("audio/fireworks.wav");
        return m;
    }

    // Reads the lower end of the start colour range. The object must carry a ParticleSystem, as
    // the result is used unchecked.
    static engine::Color StartColor(engine::GameObject* o) {
        return o->GetComponent<engine::ParticleSystem>()->startColor.min;
    }

    SpecialEffectsHelper* effects = nullptr;
};

TEST_F(SpecialEffectsTest, EachEffectCopiesItsTemplateInItsColourForItsTimeWithItsSound) {
    // The times are 3.3 times the value given to the template: PenBurst has 1.0 and lives 3.3 s,
    // WrongBurst has 0.5 and lives 1.65 s. A new row needs a template made in the fixture and its
    // time worked out in the same way.
    const struct {
        const char* effect;
        std::function<void(SpecialEffectsHelper&)> call;
        const char* copy;
        engine::Color color;
        float seconds;      // how long the copy lives
        const char* sound;  // "" for none
    } cases[] = {
        {"balloon press",
         [](auto& m) { m.TargetHitWithPenColorExplosionLetterRightCollorNoDelay(kAt, kRed); }, "PenBurst",
         kRed, 3.3f, "audio/boom.wav"},
        {"balloon removal", [](auto& m) { m.TargetHitWithPenColorExplosionLetterRightCollor(kAt, kRed); },
         "PenBurst", kRed, 3.3f, "audio/boom.wav"},
        {"wrong colour", [](auto& m) { m.TargetHitWithwrongColorExplosion(kAt, kRed); }, "WrongBurst", kRed,
         1.65f, "audio/wrong.wav"},
        {"tint shot",
         [](auto& m) { m.TintShootWithPenColor(kAt, enumColorNames::yellow); },
         "TintShot",
         {1, 235.0f / 255, 4.0f / 255, 1},
         6.6f,
         "audio/tint.wav"},
        {"sand storm", [](auto& m) { m.SandStormEffect(kAt); }, "Sand", kTemplateGrey, 0.825f, ""},
        {"small explosion, colour not used", [](auto& m) { m.CoinIncrease(kAt, enumColorNames::magenta); },
         "Small", kTemplateGrey, 2.475f, ""},
    };
    // The cases share one world. Each waits until its copy is gone, which is why the second
    // PenBurst case can again expect exactly one copy.
    for (const auto& c : cases) {
        // Drops the sounds of the case before, since the whole list of one-shots is compared
        // below.
        trace.Clear();
        c.call(*effects);
        auto copies = Named(c.copy);
        ASSERT_EQ(copies.size(), 1u) << c.effect;
        EXPECT_EQ(copies[0]->transform().position(), kAt) << c.effect;
        EXPECT_EQ(copies[0]->transform().rotation(), 0) << c.effect;
        EXPECT_EQ(StartColor(copies[0]), c.color) << c.effect;
        EXPECT_EQ(OneShots(), std::string(c.sound).empty() ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.sound})
            << c.effect;
        // Rounded, not cut off, so that a product a hair below a whole number doesn't lose a
        // frame. For 3.3 s this gives 198: the copy must be there after 197 frames and gone after
        // 199.
        const int lifetimeFrames = static_cast<int>(std::lround(c.seconds * 60));
        Frames(lifetimeFrames - 1);
        EXPECT_EQ(Named(c.copy).size(), 1u) << c.effect << " still there just before its time";
        Frames(2);
        EXPECT_TRUE(Named(c.copy).empty()) << c.effect << " gone after " << c.seconds << " s";
    }
}

TEST_F(SpecialEffectsTest, TwoBurstsInOneFrameEachKeepTheirOwnColour) {
    const engine::Color blue{0, 0, 1, 1};
    effects->TargetHitWithPenColorExplosionLetterRightCollorNoDelay({0, 0, 0}, kRed);
    effects->TargetHitWithPenColorExplosionLetterRightCollorNoDelay({1, 0, 0}, blue);
    // Both calls come before this frame, so a colour written to the shared template, and not to
    // the copy, would show in both bursts.
    Frames(1);
    const auto copies = Named("PenBurst");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(StartColor(copies[0]), kRed);
    EXPECT_EQ(StartColor(copies[1]), blue);
    std::vector<engine::Particle> live;
    // A particle takes its colour when it is emitted. Looking at live particles therefore shows
    // that the tint was applied before the first emission, which the system's start colour alone
    // can't tell.
    copies[0]->GetComponent<engine::ParticleSystem>()->GetParticles(live);
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(live[0].color, kRed) << "the first particles already have the colour";
    EXPECT_EQ(OneShots().size(), 2u) << "the two sounds overlap";
}

TEST_F(SpecialEffectsTest, TwoLayerBurstHasARandomBalloonColourInsideAndLastsThreeSeconds) {
    std::set<int> innerColours;
    engine::Ref<engine::GameObject> first;
    for (int i = 0; i < 12; ++i) {
        effects->LeterExplosion2(kAt, enumColorNames::green);
        // Earlier bursts are still alive, since they last 3 s and the loop takes only 12 frames.
        // The last in the list is taken as the new one.
        engine::GameObject* burst = Named("Letters").back();
        // Keeps the oldest burst, whose age is checked after the loop.
        if (!first) first = burst;
        EXPECT_EQ(StartColor(burst), (engine::Color{0, 1, 0, 1}));
        const engine::Color inner = StartColor(burst->transform().GetChild(0)->gameObject());
        bool isBalloonColour = false;
        for (auto name : game::GlobalMethodes::RandomColorCandidates()) {
            // Works back from the colour to its name, so the set counts distinct names and a
            // colour outside the candidates leaves isBalloonColour false.
            if (game::GlobalMethodes::GetColorFromEnumColorName(name) != inner) continue;
            isBalloonColour = true;
            innerColours.insert(static_cast<int>(name));
        }
        EXPECT_TRUE(isBalloonColour);
        Frames(1);  // the next millisecond draws anew
    }
    // The draws are random, so no particular colour is expected, only that twelve draws don't all
    // give the same one.
    EXPECT_GT(innerColours.size(), 1u);
    EXPECT_EQ(OneShots().size(), 12u);
    EXPECT_EQ(OneShots().front(), "audio/fireworks.wav");
    // The loop has already run 12 frames since the first burst, so 167 more make it 179 frames
    // old. The next frame is the 180th, which is 3 s.
    Frames(179 - 12);
    EXPECT_TRUE(first) << "179 frames old";
    Frames(1);
    EXPECT_FALSE(first) << "3 s, not the particles' 9 s";
}

TEST_F(SpecialEffectsTest, ALaterManagerRemovesItselfAndTheFirstStaysInUse) {
    SpecialEffectsHelper* second = Manager("SpecialEffectsHelper (2)");
    // Gives the second manager a different sand template, so that a copy named Sand below proves
    // the first manager handled the call.
    second->SandStorm.SetPath("prefabs/Small.json");
    // The second manager removes itself during this frame, and the pointer to it is dead
    // afterwards.
    Frames(1);
    EXPECT_TRUE(world.Find("SpecialEffectsHelper"));
    EXPECT_FALSE(world.Find("SpecialEffectsHelper (2)"));
    ASSERT_EQ(SpecialEffectsHelper::Instance.get(), effects);
    SpecialEffectsHelper::Instance->SandStormEffect(kAt);
    EXPECT_EQ(Named("Sand").size(), 1u);
    EXPECT_TRUE(effects->gameObject()->survivesSceneLoad());
}

TEST_F(SpecialEffectsTest, SandStormByNameTakesItsPositionFromTheMessage) {
    engine::CallOperation(
        *effects->gameObject(), "SandStormEffect",
        engine::Notification(nullptr, "SandStormEffect", engine::Value(engine::Vec3{0, -7, 0})));
    ASSERT_EQ(Named("Sand").size(), 1u);
    EXPECT_EQ(Named("Sand")[0]->transform().position(), (engine::Vec3{0, -7, 0}));
    engine::CallOperation(*effects->gameObject(), "SandStormEffect",
                          engine::Notification(nullptr, "SandStormEffect"));
    // Still the one copy from the first message: no frame has run to age it, and the message
    // without a position added none.
    EXPECT_EQ(Named("Sand").size(), 1u);
    EXPECT_TRUE(trace.Logged("warning", "needs a position"));
}

TEST_F(SpecialEffectsTest, AnUnsetTemplateMakesNothingButTheSoundStillPlays) {
    // Cleared after the manager's first frame, so the effect has to cope with a missing template
    // at the time of the call.
    effects->TargetHitWithPenColorExplosionEffect = {};
    effects->TargetHitWithPenColorExplosionLetterRightCollor(kAt, kRed);
    EXPECT_TRUE(Named("PenBurst").empty());
    EXPECT_EQ(OneShots(), std::vector<std::string>{"audio/boom.wav"});
    EXPECT_TRUE(trace.Logged("warning", "not set"));
}

}  // namespace
