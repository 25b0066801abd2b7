/*
 * Builds a small game world in the fixture's constructor: component types are registered, then
 * prefab, language and sound files go into a temporary folder, then the objects that use them are
 * created and one frame is run. Tests add balloons and counters through the factory methods,
 * advance time with Frames, and read the outcome from the world's root objects or from the
 * recorded trace. Answer balloons are also entered in the listener's list, which is how a
 * RightAnswer post finds the wrong ones to burst.
 */
#include "balloon_test_world.h"

#include "engine/audio/audio_fixture.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/data/assets.h"
#include "engine/data/prefab.h"
#include "engine/particles/register_particle_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/render_module.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/text.h"
#include "game/balloons/baloon_empty_script.h"
#include "game/balloons/baloon_script.h"
#include "game/balloons/score_adder.h"
#include "game/game.h"

namespace balloon_testing {

// The two names match the entries of Operations, which tie them to the methods below.
void AnswerListener::Start() {
    engine::Bus().Register(this, "RightAnswer");
    engine::Bus().Register(this, "WrongAnswer");
}

void AnswerListener::Note(const engine::Notification& n) {
    // The sender may be null, which counts as not there. Whether it is still there has to be
    // worked out now, because the object can be gone by the time a test looks; the stored raw
    // pointer is then good for comparing, not for following.
    engine::Component* sender = n.sender.get();
    heard.push_back(
        {n.name, sender, sender && !sender->gameObject()->destroyPending(), engine::Time::frameCount()});
}

void AnswerListener::RightAnswer(const engine::Notification& n) {
    Note(n);
    // Entries are not taken out when a balloon goes, so a reference may be empty or point to an
    // object already marked for removal. Both are passed over before the script is looked up.
    for (auto& b : balloons) {
        if (!b || b->destroyPending()) continue;
        auto* script = b->GetComponent<game::BaloonScript>();
        if (script && !script->rightAnswer) script->DestroyBaloon();
    }
}

void AnswerListener::WrongAnswer(const engine::Notification& n) {
    Note(n);
}

// ---- the world ------------------------------------------------------------------------------

BalloonTest::BalloonTest() {
    // Registration comes before anything is loaded, since the prefabs below name their component
    // types by string.
    engine::Prefab::RegisterLoader();
    engine::RegisterRenderTypes();
    engine::RegisterAudioTypes();
    engine::RegisterParticleTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterUiTypes();
    game::RegisterAll();
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::Seed(7);

    // One burst of four particles at time 0 and nothing after it; each lives one second and the
    // system does not loop, so a copy has a short, known life.
    assets.Write("prefabs/Explosion.json", R"({"name": "Explosion", "components": [{"type": "ParticleSystem",
        "fields": {"loop": false, "startLifetime": {"min": 1, "max": 1},
                   "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 4}]}}}]})");
    assets.Write("prefabs/PopUp.json", R"({"name": "PopUp", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [120, 60]}},
        {"type": "Text", "fields": {"text": "+0"}}]})");
    for (const char* code : {"en-US", "mk"})
        assets.Write(
            std::string("i18n/") + code + ".json",
            std::string(R"({"code": ")") + code + R"(", "description": ")" + code + R"(", "texts": {}})");
    assets.Write("audio/pop.wav", audio_testing::MakeWav({0.25}));
    // The asset root and cache are static and outlast a fixture. Clearing the cache keeps an asset
    // loaded from an earlier test's folder from being returned for the same path.
    engine::Assets::SetRoot(assets.path());
    engine::Assets::ClearCache();

    state = world.CreateObject("GameState")->AddComponent<game::GameState>();
    engine::GameObject* manager = world.CreateObject("SpecialEffectsHelper");
    manager->AddComponent<engine::AudioSource>()->playOnAwake = false;
    effects = manager->AddComponent<game::SpecialEffectsHelper>();
    effects->TargetHitWithPenColorExplosionEffect.SetPath("prefabs/Explosion.json");
    effects->audioCollorExplosion.SetPath("audio/pop.wav");
    listener = world.CreateObject("TaskManager")->AddComponent<AnswerListener>();
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // Lets the listener's Start run, so it is registered before a test causes any post.
    Frames(1);
}

void BalloonTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
}

std::vector<Explosion> BalloonTest::Explosions() const {
    std::vector<Explosion> out;
    for (engine::GameObject* root : world.roots()) {
        // Copies are recognised by the name given in Explosion.json, so renaming that prefab would
        // make this list empty. A copy without a particle system is still listed, with a clear
        // colour.
        if (root->name() != "Explosion" || root->destroyPending()) continue;
        const auto* ps = root->GetComponent<engine::ParticleSystem>();
        out.push_back({root->transform().position(), ps ? ps->startColor.min : engine::Color::Clear()});
    }
    return out;
}

int BalloonTest::OneShots(const std::string& clip) const {
    int n = 0;
    // Counts from the last time the trace was cleared, not from the start of the test.
    for (auto& e : trace.Of("sound"))
        if (e["mode"] == "one-shot" && e["clip"] == clip) ++n;
    return n;
}

std::vector<nlohmann::json> BalloonTest::Posts(const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (auto& e : trace.Of("post"))
        if (e["name"] == name) out.push_back(e);
    return out;
}

engine::GameObject* BalloonTest::AnswerBalloon(const std::string& name,
                                               game::GlobalEnums::enumColorNames color, bool right,
                                               engine::Vec3 at) {
    engine::GameObject* b = world.CreateObject(name);
    b->transform().SetPosition(at);
    b->AddComponent<engine::SpriteRenderer>();
    auto* script = b->AddComponent<game::BaloonScript>();
    script->enumColorRightAnswer = color;
    script->rightAnswer = right;
    // The list holds a reference that turns empty once the balloon is removed.
    listener->balloons.emplace_back(b);
    return b;
}

// Unlike an answer balloon it does not join the listener's list, so a right answer leaves it
// alone.
engine::GameObject* BalloonTest::RainBalloon(const std::string& name, engine::Vec3 at, float gravityScale) {
    engine::GameObject* b = world.CreateObject(name);
    b->transform().SetPosition(at);
    b->AddComponent<engine::SpriteRenderer>();
    b->AddComponent<engine::Rigidbody2D>()->SetGravityScale(gravityScale);
    b->AddComponent<game::BaloonEmptyScript>();
    return b;
}

engine::GameObject* BalloonTest::Counter(const std::string& name, const std::string& shown,
                                         engine::Vec2 popUpStart) {
    engine::GameObject* panel = world.CreateObject(name, &canvas->transform());
    engine::RequireRectTransform(*panel).sizeDelta = {300, 120};
    auto* label = panel->AddComponent<engine::Text>();
    label->text = shown;
    // The fader child marks where pop-ups begin: its anchored position is popUpStart, and its Text
    // becomes the adder's scoreTextFader.
    engine::GameObject* fader = world.CreateObject("Fader", &panel->transform());
    engine::RequireRectTransform(*fader).SetAnchoredPosition(popUpStart);
    auto* adder = panel->AddComponent<game::ScoreAdder>();
    adder->scoreText = label;
    adder->scoreTextFader = fader->AddComponent<engine::Text>();
    adder->scorePrefab.SetPath("prefabs/PopUp.json");
    return panel;
}

}  // namespace balloon_testing
